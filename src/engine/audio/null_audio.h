#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

// No device: sounds are decoded and timed but not heard. Every start is recorded, so tests can
// check what would have played, where, how loud and how fast.
class NullAudio final : public Audio {
public:
    struct Played {
        std::string sound;    // the file name without folder and extension ("jump", "start_2")
        std::string path;
        std::string channel;  // of the player
        PlayerId player = NONE;
        double volume_db = 0.0;
        double pitch = 1.0;
        bool cut_off = false;  // it took a player that was still playing
    };

    // Headless servers run for days: beyond twice this many starts the oldest are forgotten.
    static constexpr size_t MAX_PLAYED = 8192;

    std::string name() const override { return "null"; }

    PlayerId add_player(std::string_view channel) override;
    void play(PlayerId player, SoundId sound, double volume_db, double pitch) override;
    void stop(PlayerId player) override;
    bool is_playing(PlayerId player) const override;

    TrackId open_track(const std::string& path) override;
    void play_track(TrackId track) override;
    void stop_music() override { _music_playing = false; }
    bool is_music_playing() const override { return _music_playing; }
    TrackId music_track() const override { return _track; }
    void set_music_db(double db) override { _music_db = clean_db(db); }
    double music_db() const override { return _music_db; }

    void update(double delta) override;

    // The latest starts, oldest first (at least MAX_PLAYED of them once that many were made).
    std::span<const Played> played() const { return _played; }
    void clear_played() { _played.clear(); }
    // Paths of the tracks started, in order.
    std::span<const std::string> music_started() const { return _music_started; }
    const std::string& track_path(TrackId track) const;

protected:
    SoundId _add_sound(Pcm pcm, const std::string& path) override;

private:
    struct Sound {
        std::string path;
        std::string stem;
        double seconds = 0.0;
    };
    struct Player {
        std::string channel;
        double left = 0.0;  // seconds until the sound ends
    };

    std::vector<Sound> _sounds;
    std::vector<Player> _players;
    std::vector<std::string> _tracks;
    std::vector<Played> _played;
    std::vector<std::string> _music_started;
    TrackId _track = NONE;
    bool _music_playing = false;
    double _music_db = 0.0;
};
