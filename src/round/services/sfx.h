#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/effect_pool.h"
#include "engine/audio/music_fader.h"
#include "engine/audio/sound_cache.h"
#include "engine/core/random.h"
#include "round/controller/round_seams.h"
#include "round/services/sound_settings.h"
#include "round/services/sound_sink.h"

class Clock;
class DataDir;
class Os;
class Resources;

// The sound service of the whole run: named effects on a pool of eight players, one looping
// music track that fades on a change and ducks under the results, the racers' voice lines with
// a shared gap, and the saved music switch. It ignores the game's pause.
class Sfx final : public SoundSink, public MusicSink {
public:
    static constexpr std::array<std::string_view, 32> NAMES = {
        "jump",  "dive",    "hit",   "splash", "beep",    "go",    "finish", "eliminated",
        "fanfare", "crack", "door",  "bonk",   "pop",     "alarm", "tick",   "select",
        "boom",  "splat",   "slice", "fire",   "freeze",  "powerup", "cheer", "growl",
        "wee",   "ow",      "yelp",  "uhoh",   "womp",    "boing", "chime",  "tock",
    };
    static constexpr std::array<std::string_view, 5> TRACKS = {"music", "music_race", "music_survival", "music_party", "music_bear"};
    static constexpr int POOL = 8;
    static constexpr int VOICE_POOL = 3;
    static constexpr double MUSIC_DB = -9.0;
    static constexpr double DUCK_DB = 8.0;
    static constexpr double FADE_DB = -40.0;
    static constexpr double FADE_SECONDS = 0.4;
    static constexpr uint64_t VOICE_GAP_MS = 450;

    // Loads the effects and the saved switch and starts the menu track (not with "--autotest").
    // With "--dedicated" it stays silent: no sound is decoded and nothing plays.
    Sfx(Audio& audio, const Resources& resources, const DataDir& data, const Os& os, const Clock& clock);
    // The data folder is kept by reference: a temporary would be gone before the first save.
    Sfx(Audio& audio, const Resources& resources, DataDir&& data, const Os& os, const Clock& clock) = delete;

    // An effect of NAMES; other names do nothing. Cuts off the oldest effect when all play.
    void play(std::string_view name, float volume_db = 0.0f, float pitch = 1.0f) override;
    // Changes to a track of TRACKS after a short fade; the name is current at once.
    void play_music(std::string_view name) override;
    void duck(bool on) override;
    // Switches the music and stores the choice.
    void set_music(bool on);
    // A voice line of set `bank` (0 or less: the wordless voice).
    void voice(int bank, std::string_view event, float volume_db = 0.0f, float pitch = 1.0f,
               bool important = false) override;
    [[nodiscard]] bool has_voices() const;

    // Runs the fades; once a frame with real time, paused or not.
    void update(double delta);

    bool music_on() const { return _settings.music; }
    const std::string& track() const { return _track; }
    bool is_ducked() const { return _ducked; }
    bool is_fading() const { return _fader.is_fading(); }

private:
    [[nodiscard]] Audio::TrackId _load_track(std::string_view name);
    void _take_stream(Audio::TrackId stream);
    // The voice player for a line, or NONE when the line is dropped.
    [[nodiscard]] Audio::PlayerId _voice_player(bool important);
    void _play_wordless(std::string_view event, float volume_db, float pitch);
    void _save_music_switch() const;

    Audio& _audio;
    const Resources& _resources;
    const DataDir& _data;
    const Clock& _clock;
    bool _autotest = false;
    bool _debug = false;
    bool _silent = false;  // a room server: nothing loads, nothing plays

    EffectPool _effects;
    std::vector<Audio::PlayerId> _voices;  // the order important lines take them in
    SoundCache _voice_cache;
    MusicFader _fader;
    Random _rng;

    SoundSettings _settings;
    bool _ducked = false;
    std::string _track = "music";
    Audio::TrackId _stream = Audio::NONE;  // what the music player holds
    std::vector<std::pair<std::string, Audio::TrackId>> _tracks;
    uint64_t _voice_gap_ms = 0;
};
