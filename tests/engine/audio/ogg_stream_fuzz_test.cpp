// Ogg files that are damaged or cut off: opening refuses them or gives a stream inside the
// limits, and reading it never writes past the buffer or spins.
#include "engine/audio/ogg_stream.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/test_paths.h"
#include "temp_path.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes. A file that cannot be read gives an empty vector, which the
// size check in the test catches.
std::vector<char> real_ogg(const char* name) {
    std::ifstream in(test_resources().path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating matters because the same path is written each round, and a longer file before would
// leave its tail. The temporary stream closes at the end of the statement, so the bytes are on
// disk before the file is opened.
void write(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Ogg pages carry a checksum; setting it again lets a changed page reach the decoder.
void fix_checksums(std::vector<char>& b) {
    // The Ogg checksum takes the high bit first, starts at 0 and is not inverted at the end, so
    // the usual zlib CRC-32 would not match.
    auto crc_of = [](const char* p, size_t n) {
        uint32_t crc = 0;
        for (size_t i = 0; i < n; ++i) {
            crc ^= static_cast<uint32_t>(static_cast<uint8_t>(p[i])) << 24;
            for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
        return crc;
    };
    // A page starts with 27 fixed bytes, the last of which counts its segments. Where the "OggS"
    // mark is damaged the search moves on byte by byte to the next page.
    for (size_t at = 0; at + 27 <= b.size();) {
        if (std::string_view(b.data() + at, 4) != "OggS") {
            ++at;
            continue;
        }
        // Read as unsigned, since a count such as 200 would be negative in a signed char and turn
        // into a huge size.
        const size_t segments = static_cast<uint8_t>(b[at + 26]);
        if (at + 27 + segments > b.size()) break;
        size_t size = 27 + segments;
        // The segment table gives the length of the data. Two segments of 255 and 10 bytes make a
        // page of 27 + 2 + 265 = 294 bytes.
        for (size_t i = 0; i < segments; ++i) size += static_cast<uint8_t>(b[at + 27 + i]);
        // In a cut-off file the last page may claim more than is left. The size stays at least 27,
        // so the loop always moves forward.
        size = std::min(size, b.size() - at);
        // The checksum is taken with its own four bytes set to zero, then stored there with the
        // low byte first.
        for (int i = 0; i < 4; ++i) b[at + 22 + static_cast<size_t>(i)] = 0;
        const uint32_t crc = crc_of(b.data() + at, size);
        for (int i = 0; i < 4; ++i) b[at + 22 + static_cast<size_t>(i)] = static_cast<char>(crc >> (8 * i));
        at += size;
    }
}

// True when the file opened.
bool expect_sane_file(const std::string& path) {
    OggStream stream;
    const bool opened = stream.open(path);
    if (opened) {
        EXPECT_TRUE(stream.channels() == 1 || stream.channels() == 2);
        EXPECT_GE(stream.rate(), PCM_MIN_RATE);
        EXPECT_LE(stream.rate(), PCM_MAX_RATE);
        EXPECT_GT(stream.seconds(), 0.0);
        EXPECT_LE(stream.seconds(), PCM_MAX_SECONDS);
        // A looping read of a broken file still returns, and within the buffer.
        std::vector<int16_t> buffer(4096);
        EXPECT_LE(stream.read(buffer, true), buffer.size());
    }
    // Decoding the whole file is tried even when open refused it. Refusal is a good result in
    // both; only what is accepted has to keep the limits.
    if (const auto pcm = OggStream::decode_file(path)) {
        EXPECT_TRUE(pcm->channels == 1 || pcm->channels == 2);
        EXPECT_FALSE(pcm->samples.empty());
        EXPECT_LE(pcm->seconds(), PCM_MAX_SECONDS + 1.0);
    }
    return opened;
}

}  // namespace

TEST(OggStreamFuzz, CutOffAndChangedTakesAreRefusedOrSane) {
    const std::vector<char> ogg = real_ogg("sounds/voci/lavri/boost_2.ogg");
    ASSERT_GT(ogg.size(), 1000u);
    const fs::path dir = temp_path("zibo_ogg_fuzz");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "take.ogg").string();
    // The fixed seed makes every run build the same files, so the round number in the trace is
    // enough to find a failing one again.
    std::mt19937 gen(4711);
    int opened = 0;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        std::vector<char> bytes = ogg;
        // The new length can be 0, which is why the steps below check for empty or short data.
        if (n % 3 == 0) bytes.resize(gen() % ogg.size());
        // The round number picks the damage: a multiple of 3 is cut and changed, a remainder of 1
        // skips both, and a remainder of 2 is changed but keeps its length.
        if (n % 3 != 1) {
            const int changes = 1 + static_cast<int>(gen() % 20);
            for (int c = 0; c < changes && !bytes.empty(); ++c) {
                // The first pages hold the stream's format; changes there reach the checks.
                const size_t span = c % 2 ? bytes.size() : std::min<size_t>(bytes.size(), 300);
                bytes[gen() % span] = static_cast<char>(gen());
            }
        }
        // The edits below reach up to byte 43, so a file cut shorter than that is left alone.
        if (n % 2 == 0 && bytes.size() > 44) {
            // The identification header: channel count at 39, sample rate at 40.
            const uint8_t channels[] = {0, 1, 2, 3, 8, 255};
            bytes[39] = static_cast<char>(channels[gen() % std::size(channels)]);
            if (gen() % 2) {
                // Zero, the largest values and pairs that lie one apart, stored with the low byte
                // first as the header has it.
                const uint32_t rates[] = {0, 1, 3999, 4000, 192000, 192001, 0x7FFFFFFF, 0xFFFFFFFFu};
                const uint32_t r = rates[gen() % std::size(rates)];
                for (int i = 0; i < 4; ++i) bytes[40 + static_cast<size_t>(i)] = static_cast<char>(r >> (8 * i));
            }
        }
        // Half of the rounds get matching checksums, so their damage reaches the decoder. The
        // others keep the old ones and test that such pages are turned away.
        if (n % 4 < 2) fix_checksums(bytes);
        write(path, bytes);
        opened += expect_sane_file(path) ? 1 : 0;
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(opened, 10) << "some damaged files still reach the decoder";
    fs::remove_all(dir);
}
