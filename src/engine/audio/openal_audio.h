/*
 * Keeps the state behind the OpenAL output. Sound, player and track ids are indexes into
 * `_buffers`, `_sources` and `_tracks`, which only grow, so an id stays valid as long as the
 * object lives. Music has its own source and buffers apart from those, and therefore never takes a
 * player.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

// Declared by hand so that files including this header do not need the OpenAL headers.
struct ALCdevice_struct;
struct ALCcontext_struct;
class OggStream;

// OpenAL Soft: one source per player, buffers per sound, and a source fed from a ring of buffers
// for the music, refilled in `update`.
class OpenAlAudio final : public Audio {
public:
    // Empty when no device or context opens.
    static std::unique_ptr<OpenAlAudio> open();
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    std::string name() const override;

    PlayerId add_player(std::string_view channel) override;
    void play(PlayerId player, SoundId sound, double volume_db, double pitch) override;
    void stop(PlayerId player) override;
    bool is_playing(PlayerId player) const override;

    TrackId open_track(const std::string& path) override;
    void play_track(TrackId track) override;
    void stop_music() override;
    bool is_music_playing() const override { return _music_playing; }
    TrackId music_track() const override { return _track; }
    void set_music_db(double db) override;
    double music_db() const override { return _music_db; }

    void update(double delta) override;

protected:
    SoundId _add_sound(Pcm pcm, const std::string& path) override;

private:
    static constexpr int STREAM_BUFFERS = 4;
    // Counts single samples, not frames, so a stereo buffer lasts half as long as a mono one at
    // the same rate.
    static constexpr size_t STREAM_SAMPLES = 8192;

    // Private because it takes over a device and a context already made current; `open` sees to
    // both.
    OpenAlAudio(ALCdevice_struct* device, ALCcontext_struct* context);
    bool _fill(unsigned buffer);
    void _unqueue_all();

    ALCdevice_struct* _device = nullptr;
    ALCcontext_struct* _context = nullptr;
    std::vector<unsigned> _buffers;
    std::vector<unsigned> _sources;
    std::vector<std::unique_ptr<OggStream>> _tracks;
    unsigned _music_source = 0;
    std::array<unsigned, STREAM_BUFFERS> _stream_buffers{};
    // Sized once in the constructor and reused for each refill.
    std::vector<int16_t> _scratch;
    TrackId _track = NONE;
    // Says that music was started and not stopped; it stays true while the source has run dry.
    bool _music_playing = false;
    double _music_db = 0.0;
};
