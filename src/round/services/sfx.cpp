#include "round/services/sfx.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/files/data_dir.h"
#include "engine/files/resources.h"
#include "round/racer/voice_index.h"
#include "switches/game_switches.h"

namespace {

bool is_track(std::string_view name) { return std::find(Sfx::TRACKS.begin(), Sfx::TRACKS.end(), name) != Sfx::TRACKS.end(); }

}  // namespace

Sfx::Sfx(Audio& audio, const Resources& resources, const DataDir& data, const Os& os, const Clock& clock)
    : _audio(audio),
      _resources(resources),
      _data(data),
      _clock(clock),
      _autotest(GameSwitches::of(os).autotest),
      _debug(os.env_set("ZIBO_DBG")),
      _silent(GameSwitches::of(os).dedicated),
      _effects(audio, POOL, "sfx"),
      _voice_cache(audio, resources),
      _fader(audio, MUSIC_DB, DUCK_DB),
      _settings(SOUND_SETTINGS.defaults()) {
    _rng.randomize(clock);
    (void)SOUND_SETTINGS.load(_data.path(SOUND_SETTINGS.file), _settings);
    // A room server has no listener: it decodes no sound at all.
    if (_silent) return;
    (void)_effects.load(resources, NAMES);
    for (int i = 0; i < VOICE_POOL; ++i) {
        const Audio::PlayerId player = _audio.add_player("voice");
        if (player != Audio::NONE) _voices.push_back(player);
    }
    _audio.set_music_db(MUSIC_DB);
    _stream = _load_track(_track);
    if (_settings.music && !_autotest && _stream != Audio::NONE) _audio.play_track(_stream);
}

void Sfx::play(std::string_view name, float volume_db, float pitch) {
    // EffectPool knows only the names that loaded; NAMES bounds what may be asked for.
    if (_silent || std::find(NAMES.begin(), NAMES.end(), name) == NAMES.end()) return;
    (void)_effects.play(name, volume_db, pitch);
}

Audio::TrackId Sfx::_load_track(std::string_view name) {
    if (_silent) return Audio::NONE;
    for (const auto& [known, id] : _tracks) {
        if (known == name) return id;
    }
    const std::string relative = "sounds/" + std::string(name) + ".ogg";
    const Audio::TrackId id = _resources.exists(relative) ? _audio.open_track(_resources.path(relative)) : Audio::NONE;
    if (id == Audio::NONE) zlog::warn("audio", strf("no music %s", relative.c_str()));
    _tracks.emplace_back(std::string(name), id);
    return id;
}

void Sfx::play_music(std::string_view name) {
    if (name == _track || !is_track(name)) return;
    _track = std::string(name);
    const Audio::TrackId id = _load_track(name);
    if (id == Audio::NONE) return;
    if (!_settings.music || _autotest) {
        _stream = id;
        return;
    }
    // Each fade brings its own track in, so after overlapping changes the later one is left.
    _fader.fade_to(FADE_DB, FADE_SECONDS, [this, id] { _take_stream(id); });
}

void Sfx::_take_stream(Audio::TrackId stream) {
    _stream = stream;
    // Back to the level the music had before the fade, ducked or not.
    _fader.duck(_ducked);
    // The switch may have been turned off while the fade ran.
    if (_settings.music && !_autotest) _audio.play_track(stream);
}

void Sfx::duck(bool on) {
    _ducked = on;
    _fader.duck(on);
}

void Sfx::set_music(bool on) {
    _settings.music = on;
    if (on) {
        if (!_audio.is_music_playing() && _stream != Audio::NONE) _audio.play_track(_stream);
    } else {
        _audio.stop_music();
    }
    _save_music_switch();
}

void Sfx::_save_music_switch() const {
    // The table keeps the language's key and says why when it cannot write.
    (void)SOUND_SETTINGS.save(_data.path(SOUND_SETTINGS.file), _settings);
}

void Sfx::update(double delta) { _fader.update(delta); }

void Sfx::_play_wordless(std::string_view event, float volume_db, float pitch) {
    const std::string_view effect = VoiceIndex::wordless(event);
    if (!effect.empty()) play(effect, volume_db, pitch);
}

Audio::PlayerId Sfx::_voice_player(bool important) {
    for (const Audio::PlayerId p : _voices) {
        if (!_audio.is_playing(p)) return p;
    }
    if (!important || _voices.empty()) return Audio::NONE;
    // The longest-held player gives way and goes to the back of the line.
    std::rotate(_voices.begin(), _voices.begin() + 1, _voices.end());
    return _voices.back();
}

void Sfx::voice(int bank, std::string_view event, float volume_db, float pitch, bool important) {
    if (_silent) return;
    if (bank <= 0) {
        _play_wordless(event, volume_db, pitch);
        return;
    }
    const int count = VoiceIndex::takes(event);
    if (bank > VoiceIndex::set_count() || count == 0) return;
    const uint64_t now = _clock.now_ms();
    if (!important && now < _voice_gap_ms) return;
    // The gap moves even for a line dropped below for want of a free player.
    _voice_gap_ms = now + VOICE_GAP_MS;
    const Audio::PlayerId player = _voice_player(important);
    if (player == Audio::NONE) return;

    const int take = 1 + static_cast<int>(_rng.below(static_cast<uint32_t>(count)));
    const std::string path = VoiceIndex::take_path(bank, event, take);
    const std::optional<Audio::SoundId> sound = _voice_cache.find(path);
    if (!sound) {
        _play_wordless(event, volume_db, pitch);
        return;
    }
    if (*sound == Audio::NONE) return;
    if (_debug) zlog::console(strf("VOCE %s set=%d", path.c_str(), bank));
    _audio.play(player, *sound, volume_db, pitch);
}

bool Sfx::has_voices() const { return _resources.exists(VoiceIndex::PROBE); }
