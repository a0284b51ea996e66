/*
 * Turns a RIFF/WAVE file into 16-bit samples. `decode` walks the chunks in order, checks the
 * format chunk through `read_format` and stops at the first data chunk, which `read_samples`
 * converts; other chunks are skipped. Anything malformed or outside the limits gives an empty
 * result.
 */
#include "engine/audio/wav_reader.h"

#include <algorithm>
#include <cstring>

#include "engine/files/file_bytes.h"

namespace {

// Built byte by byte, so neither alignment nor the host's byte order matters. The top byte is cast
// first because 128 or more shifted by 24 does not fit an `int`.
uint32_t u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct Format {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int block_align = 0;
};

constexpr uint16_t FORMAT_PCM = 1;

std::optional<Format> read_format(std::span<const uint8_t> chunk) {
    if (chunk.size() < 16 || u16(chunk.data()) != FORMAT_PCM) return std::nullopt;
    Format f;
    f.channels = u16(chunk.data() + 2);
    // Capped so that the value fits an `int`; a capped rate still fails the range check below.
    f.rate = static_cast<int>(std::min<uint32_t>(u32(chunk.data() + 4), 1u << 30));
    f.block_align = u16(chunk.data() + 12);
    f.bits = u16(chunk.data() + 14);
    // 16-bit stereo must have a block size of 2 * 16 / 8 = 4. The match also guarantees that
    // `read_samples` never divides by zero.
    const bool ok = (f.channels == 1 || f.channels == 2) && (f.bits == 8 || f.bits == 16) &&
                    f.rate >= PCM_MIN_RATE && f.rate <= PCM_MAX_RATE && f.block_align == f.channels * f.bits / 8;
    return ok ? std::optional<Format>(f) : std::nullopt;
}

std::optional<Pcm> read_samples(const Format& f, std::span<const uint8_t> data) {
    // Rounds down, so an incomplete frame at the end is dropped.
    const size_t frames = data.size() / static_cast<size_t>(f.block_align);
    if (frames == 0 || static_cast<double>(frames) / f.rate > PCM_MAX_SECONDS) return std::nullopt;
    Pcm pcm;
    pcm.rate = f.rate;
    pcm.channels = f.channels;
    const size_t count = frames * static_cast<size_t>(f.channels);
    pcm.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (f.bits == 16) {
            pcm.samples[i] = static_cast<int16_t>(u16(data.data() + 2 * i));
        } else {
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            pcm.samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) << 8);
        }
    }
    return pcm;
}

}  // namespace

std::optional<Pcm> WavReader::decode(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    std::optional<Format> format;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* head = bytes.data() + at;
        const size_t size = u32(head + 4);
        at += 8;
        // The loop condition keeps `at` within the file, so the subtraction cannot wrap, while
        // adding `size` to `at` could on a 32-bit build.
        if (size > bytes.size() - at) return std::nullopt;  // the chunk runs past the end
        const std::span<const uint8_t> body = bytes.subspan(at, size);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            format = read_format(body);
            if (!format) return std::nullopt;
        } else if (std::memcmp(head, "data", 4) == 0) {
            // The format must come first, since the data cannot be read without it.
            return format ? read_samples(*format, body) : std::nullopt;
        }
        // A 5-byte chunk moves on by 6.
        at += size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

std::optional<Pcm> WavReader::read_file(const std::string& path) {
    const auto bytes = read_file_bytes(path, MAX_FILE_BYTES);
    if (!bytes) return std::nullopt;
    return decode(*bytes);
}
