#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/pcm.h"

struct OggVorbis_File;

// An Ogg Vorbis file read piece by piece (music) or whole (voice takes). Mono or stereo only, and
// one sample rate for the whole file; other files are refused when opened.
class OggStream {
public:
    OggStream();
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    [[nodiscard]] bool open(const std::string& path);
    bool is_open() const { return _open; }
    int rate() const { return _rate; }
    int channels() const { return _channels; }
    double seconds() const { return _seconds; }

    // Fills `out` with interleaved samples; with `loop` the file starts over at its end. Returns
    // the samples written (fewer at the end without `loop`, or when the file breaks).
    size_t read(std::span<int16_t> out, bool loop);
    [[nodiscard]] bool rewind();

    [[nodiscard]] static std::optional<Pcm> decode_file(const std::string& path);

private:
    void _close();

    std::unique_ptr<OggVorbis_File> _file;
    bool _open = false;
    int _rate = 0;
    int _channels = 0;
    double _seconds = 0.0;
};
