/*
 * Moves the music volume along straight lines in dB and reports arrivals through callbacks.
 * `fade_to` only queues a fade; the volume changes when `update` runs, which sets it once for each
 * queued fade in starting order. `duck` and `restore_level` write the volume directly, so a fade
 * still running overwrites them on the next update.
 */
#include "engine/audio/music_fader.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"

MusicFader::MusicFader(Audio& audio, double level_db, double duck_db)
    : _audio(audio), _level_db(Audio::clean_db(level_db)), _duck_db(std::isfinite(duck_db) ? duck_db : 0.0) {}

void MusicFader::fade_to(double to_db, double seconds, std::function<void()> done) {
    Fade fade;
    fade.from = _audio.music_db();
    fade.to = Audio::clean_db(to_db);
    fade.seconds = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    fade.done = std::move(done);
    _fades.push_back(std::move(fade));
}

void MusicFader::update(double delta) {
    if (_fades.empty()) return;
    const double step = std::isfinite(delta) ? std::max(0.0, delta) : 0.0;
    for (Fade& f : _fades) {
        // Capping at `seconds` makes the last step land exactly on the target, which the arrival
        // test below relies on.
        f.elapsed = std::min(f.seconds, f.elapsed + step);
        // From 0 to -20 dB over 2 s, 0.5 s in gives t = 0.25 and -5 dB. A zero-length fade jumps
        // to its end, avoiding 0 / 0.
        const double t = f.seconds > 0.0 ? f.elapsed / f.seconds : 1.0;
        _audio.set_music_db(f.from + (f.to - f.from) * t);
    }
    // Callbacks run after the bookkeeping, since they may start new fades.
    for (auto it = _fades.begin(); it != _fades.end();) {
        if (it->elapsed >= it->seconds) {
            if (it->done) _arrived.push_back(std::move(it->done));
            it = _fades.erase(it);
        } else {
            ++it;
        }
    }
    for (size_t i = 0; i < _arrived.size(); ++i) _arrived[i]();
    _arrived.clear();
}

void MusicFader::duck(bool on) { _audio.set_music_db(on ? _level_db - _duck_db : _level_db); }

void MusicFader::restore_level() { _audio.set_music_db(_level_db); }
