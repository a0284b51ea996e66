#pragma once

#include <string_view>

// Where racers and the round send their sound cues and voice lines; the sound service implements it.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    // An effect by name, volume in dB, pitch factor.
    virtual void play(std::string_view name, float volume_db, float pitch) = 0;
    // A voice line of voice set `set`; `important` lines may cut others short.
    virtual void voice(int set, std::string_view event, float volume_db, float pitch, bool important) = 0;
};

// The silent sink: every cue and line is dropped.
class NullSound final : public SoundSink {
public:
    void play(std::string_view /*name*/, float /*volume_db*/, float /*pitch*/) override {}
    void voice(int /*set*/, std::string_view /*event*/, float /*volume_db*/, float /*pitch*/, bool /*important*/) override {}
};
