#pragma once

#include <memory>
#include <string>
#include <string_view>

struct Pcm;

// The sound output. Whole sounds (effects, voice takes) play on players the caller makes once and
// reuses; looping music tracks are streamed, one at a time. Volumes are in dB, pitch is a playback
// rate. Nothing here follows the game's pause: `update` runs on every frame with real time.
class Audio {
public:
    using SoundId = int;
    using PlayerId = int;
    using TrackId = int;
    static constexpr int NONE = -1;
    static constexpr double MIN_DB = -80.0;
    static constexpr double MAX_DB = 24.0;

    virtual ~Audio() = default;
    // The OpenAL back end when a device opens, else the null one.
    static std::unique_ptr<Audio> open_default();

    // "OpenAL Soft (...)" or "null".
    virtual std::string name() const = 0;

    // A ".wav" or ".ogg" file decoded into memory; NONE when it is missing or refused.
    [[nodiscard]] SoundId load_sound(const std::string& path);
    // `channel` says what the player is for ("sfx", "voice"); the null back end records it.
    [[nodiscard]] virtual PlayerId add_player(std::string_view channel) = 0;
    // Cuts off whatever the player was playing.
    virtual void play(PlayerId player, SoundId sound, double volume_db, double pitch) = 0;
    virtual void stop(PlayerId player) = 0;
    [[nodiscard]] virtual bool is_playing(PlayerId player) const = 0;

    // An Ogg file checked to open; NONE when it does not.
    [[nodiscard]] virtual TrackId open_track(const std::string& path) = 0;
    // Starts `track` from its beginning, looping, in place of the one playing.
    virtual void play_track(TrackId track) = 0;
    virtual void stop_music() = 0;
    [[nodiscard]] virtual bool is_music_playing() const = 0;
    [[nodiscard]] virtual TrackId music_track() const = 0;
    virtual void set_music_db(double db) = 0;
    virtual double music_db() const = 0;

    // Streaming and bookkeeping, once a frame, paused game or not.
    virtual void update(double delta) = 0;

    // Non-finite values become 0 dB and rate 1; the rest is clamped to what a device can play.
    static double clean_db(double db);
    static double clean_pitch(double pitch);
    static float gain_of(double db);

protected:
    virtual SoundId _add_sound(Pcm pcm, const std::string& path) = 0;
};
