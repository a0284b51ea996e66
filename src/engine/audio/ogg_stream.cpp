/*
 * Wraps vorbisfile to give 16-bit samples from one file at a time. `open` must succeed before
 * `read` or `rewind` do anything, and it fixes the rate and channel count that `read` then holds
 * the rest of the file to. `decode_file` runs the same path once, without looping, into a buffer
 * sized from the stated duration.
 */
#include "engine/audio/ogg_stream.h"

#include <algorithm>
#include <cmath>

#include <vorbis/vorbisfile.h>

OggStream::OggStream() : _file(std::make_unique<OggVorbis_File>()) {}

// Defined here because `OggVorbis_File` is only forward-declared in the header, and the
// `unique_ptr` needs the full type to delete it.
OggStream::~OggStream() { _close(); }

void OggStream::_close() {
    // `ov_clear` may only be given a file that opened, hence the flag.
    if (_open) ov_clear(_file.get());
    _open = false;
}

bool OggStream::open(const std::string& path) {
    _close();
    if (ov_fopen(path.c_str(), _file.get()) != 0) return false;
    _open = true;
    const vorbis_info* info = ov_info(_file.get(), -1);
    const double seconds = ov_time_total(_file.get(), -1);
    const bool ok = info && (info->channels == 1 || info->channels == 2) && info->rate >= PCM_MIN_RATE &&
                    info->rate <= PCM_MAX_RATE && std::isfinite(seconds) && seconds > 0.0 && seconds <= PCM_MAX_SECONDS;
    if (!ok) {
        _close();
        return false;
    }
    _rate = static_cast<int>(info->rate);
    _channels = info->channels;
    _seconds = seconds;
    return true;
}

bool OggStream::rewind() { return _open && ov_pcm_seek(_file.get(), 0) == 0; }

size_t OggStream::read(std::span<int16_t> out, bool loop) {
    if (!_open) return 0;
    size_t written = 0;
    bool restarted = false;  // a file that gives nothing after a restart ends the read
    while (written < out.size()) {
        int section = 0;
        // One request is capped at 65536 bytes, which also keeps the size within `int`; `ov_read`
        // may return far less, so the loop goes on until `out` is full.
        const size_t want_bytes = std::min<size_t>((out.size() - written) * sizeof(int16_t), 1 << 16);
        // The arguments 0, 2, 1 ask for little-endian, two-byte, signed samples.
        const long got = ov_read(_file.get(), reinterpret_cast<char*>(out.data() + written), static_cast<int>(want_bytes),
                                 0, 2, 1, &section);
        // A hole is a gap in the data, not the end; decoding resumes after it.
        if (got == OV_HOLE) continue;
        if (got < 0) break;
        const vorbis_info* info = ov_info(_file.get(), section);
        if (got > 0 && (!info || info->channels != _channels || info->rate != _rate)) break;  // a chained file changed format
        if (got == 0) {
            if (!loop || restarted || !rewind()) break;
            restarted = true;
            continue;
        }
        restarted = false;
        // `got` counts bytes: 4096 bytes are 2048 samples, or 1024 stereo frames.
        written += static_cast<size_t>(got) / sizeof(int16_t);
    }
    return written;
}

std::optional<Pcm> OggStream::decode_file(const std::string& path) {
    OggStream stream;
    if (!stream.open(path)) return std::nullopt;
    Pcm pcm;
    pcm.rate = stream.rate();
    pcm.channels = stream.channels();
    const auto expected = static_cast<size_t>(std::ceil(stream.seconds() * pcm.rate)) * static_cast<size_t>(pcm.channels);
    // 1.5 s of stereo at 44100 Hz expects 132300 samples. The extra 4096 leave room for a little
    // more than that, and the buffer's size bounds the decode; the unused tail is cut off below.
    pcm.samples.resize(expected + 4096);
    const size_t got = stream.read(pcm.samples, false);
    if (got == 0) return std::nullopt;
    pcm.samples.resize(got);
    return pcm;
}
