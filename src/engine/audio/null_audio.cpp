/*
 * Imitates a sound device by arithmetic alone. Each player holds the seconds left of its sound:
 * `play` sets them, `update` counts them down and `is_playing` compares them with zero, so without
 * updates a sound never ends. Ids are indexes into vectors that only grow, and ids out of range
 * are ignored.
 */
#include "engine/audio/null_audio.h"

#include <filesystem>

#include "engine/audio/ogg_stream.h"
#include "engine/audio/pcm.h"

Audio::PlayerId NullAudio::add_player(std::string_view channel) {
    _players.push_back({std::string(channel), 0.0});
    return static_cast<PlayerId>(_players.size() - 1);
}

Audio::SoundId NullAudio::_add_sound(Pcm pcm, const std::string& path) {
    _sounds.push_back({path, std::filesystem::path(path).stem().string(), pcm.seconds()});
    return static_cast<SoundId>(_sounds.size() - 1);
}

void NullAudio::play(PlayerId player, SoundId sound, double volume_db, double pitch) {
    if (player < 0 || static_cast<size_t>(player) >= _players.size()) return;
    if (sound < 0 || static_cast<size_t>(sound) >= _sounds.size()) return;
    Player& p = _players[player];
    const Sound& s = _sounds[sound];
    const double rate = clean_pitch(pitch);
    // At 16384 records the oldest 8192 go in one step, so the cost of shifting is rare. This moves
    // the records, so a span taken from `played` must not be kept across a `play`.
    if (_played.size() >= 2 * MAX_PLAYED) {
        _played.erase(_played.begin(), _played.begin() + static_cast<std::ptrdiff_t>(MAX_PLAYED));
    }
    // `p.left` still belongs to the previous sound here, which is how a cut-off is noticed; it is
    // overwritten only afterwards.
    _played.push_back({s.stem, s.path, p.channel, player, clean_db(volume_db), rate, p.left > 0.0});
    // A 2 s sound at rate 2 lasts 1 s; `clean_pitch` keeps the divisor above zero.
    p.left = s.seconds / rate;
}

void NullAudio::stop(PlayerId player) {
    if (player >= 0 && static_cast<size_t>(player) < _players.size()) _players[player].left = 0.0;
}

bool NullAudio::is_playing(PlayerId player) const {
    return player >= 0 && static_cast<size_t>(player) < _players.size() && _players[player].left > 0.0;
}

Audio::TrackId NullAudio::open_track(const std::string& path) {
    // Opened only to apply the same checks as real playback; the file closes again on return and
    // just the path is kept.
    OggStream check;
    if (!check.open(path)) return NONE;
    _tracks.push_back(path);
    return static_cast<TrackId>(_tracks.size() - 1);
}

void NullAudio::play_track(TrackId track) {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return;
    _track = track;
    _music_playing = true;
    _music_started.push_back(_tracks[track]);
}

const std::string& NullAudio::track_path(TrackId track) const {
    static const std::string none;
    return track >= 0 && static_cast<size_t>(track) < _tracks.size() ? _tracks[track] : none;
}

void NullAudio::update(double delta) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(delta > 0.0)) return;
    for (Player& p : _players) p.left = p.left > delta ? p.left - delta : 0.0;
}
