#pragma once

#include <functional>
#include <vector>

class Audio;

// Moves the music volume in dB over time, and holds the music's level and its duck. Runs on the
// audio's frame time, so fades finish while the game is paused.
class MusicFader {
public:
    // `level_db` is the music's normal volume; ducking lowers it by `duck_db`.
    MusicFader(Audio& audio, double level_db, double duck_db);

    // From the present volume to `to_db` over `seconds`, linear in dB; `done` runs on arrival.
    // A fade started while another runs does not stop it: both move the volume, the later last.
    void fade_to(double to_db, double seconds, std::function<void()> done = {});
    void update(double delta);
    bool is_fading() const { return !_fades.empty(); }

    // Sets the volume at once to the level, or the ducked level.
    void duck(bool on);
    void restore_level();
    double level_db() const { return _level_db; }
    double duck_db() const { return _duck_db; }

private:
    struct Fade {
        double from = 0.0;
        double to = 0.0;
        double elapsed = 0.0;
        double seconds = 0.0;
        std::function<void()> done;
    };

    Audio& _audio;
    double _level_db;
    double _duck_db;
    std::vector<Fade> _fades;
    std::vector<std::function<void()>> _arrived;
};
