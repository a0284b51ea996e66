// Sound files that are damaged or made up: every decode is refused or gives a sound inside the
// limits, and no byte outside the file is read.
#include "engine/audio/wav_reader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/test_paths.h"
#include "temp_path.h"

namespace {

// True when the bytes decoded.
bool expect_sane(const std::optional<Pcm>& pcm) {
    if (!pcm) return false;
    EXPECT_TRUE(pcm->channels == 1 || pcm->channels == 2);
    EXPECT_GE(pcm->rate, PCM_MIN_RATE);
    EXPECT_LE(pcm->rate, PCM_MAX_RATE);
    EXPECT_FALSE(pcm->samples.empty());
    EXPECT_EQ(pcm->samples.size() % static_cast<size_t>(pcm->channels), 0u);
    EXPECT_LE(pcm->seconds(), PCM_MAX_SECONDS);
    return true;
}

std::vector<uint8_t> real_wav(const char* name) {
    std::ifstream in(test_resources().path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (size_t i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

}  // namespace

TEST(WavReaderFuzz, EveryCutOfARealFileIsRefusedOrSane) {
    const std::vector<uint8_t> wav = real_wav("sounds/beep.wav");
    ASSERT_GT(wav.size(), 44u);
    ASSERT_TRUE(WavReader::decode(wav));
    // Each cut inside the headers, then a spread of cuts through the samples.
    for (size_t cut = 0; cut < wav.size(); cut += cut < 128 ? 1 : 97) {
        SCOPED_TRACE(cut);
        // A copy of exactly that size, so a read past it shows.
        const std::vector<uint8_t> part(wav.begin(), wav.begin() + static_cast<std::ptrdiff_t>(cut));
        (void)expect_sane(WavReader::decode(part));
    }
}

TEST(WavReaderFuzz, ChangedBytesAreRefusedOrSane) {
    const std::vector<uint8_t> wav = real_wav("sounds/beep.wav");
    ASSERT_GT(wav.size(), 400u);
    ASSERT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    std::mt19937 gen(1701);
    const uint32_t odd[] = {0, 1, 2, 3, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFF8u, 3999, 192001, 44100};
    int decoded = 0;
    for (int n = 0; n < 3000; ++n) {
        SCOPED_TRACE(n);
        // The file's first 400 bytes, its data chunk cut to fit.
        std::vector<uint8_t> bytes(wav.begin(), wav.begin() + 400);
        put32(bytes, 40, 400 - 44);
        const int changes = 1 + static_cast<int>(gen() % 6);
        for (int c = 0; c < changes; ++c) {
            if (gen() % 2) {
                bytes[gen() % 64] = static_cast<uint8_t>(gen());  // the headers
            } else {
                put32(bytes, 4 + 4 * (gen() % 14), odd[gen() % std::size(odd)]);  // sizes, rates, counts
            }
        }
        decoded += expect_sane(WavReader::decode(bytes)) ? 1 : 0;
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(decoded, 100) << "some changes leave a file that still decodes";
}

TEST(WavReaderFuzz, RandomBytesBehindARiffHeaderAreRefusedOrSane) {
    std::mt19937 gen(99);
    for (int n = 0; n < 2000; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> bytes(12 + gen() % 200);
        for (auto& b : bytes) b = static_cast<uint8_t>(gen());
        const char* head = "RIFF\0\0\0\0WAVE";
        std::copy(head, head + 12, bytes.begin());
        // Plant chunk names where the reader looks for them.
        for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + gen() % 24) {
            const char* tag = gen() % 2 ? "fmt " : "data";
            std::copy(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
            if (gen() % 2) put32(bytes, at + 4, static_cast<uint32_t>(gen() % 40));
        }
        (void)expect_sane(WavReader::decode(bytes));
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(WavReaderFuzz, FilesThatCannotBeReadAreRefused) {
    const std::filesystem::path dir = temp_path("zibo_wav_fuzz");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder.wav");
    std::ofstream(dir / "empty.wav", std::ios::binary);
    for (const char* name : {"folder.wav", "empty.wav", "missing.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(WavReader::read_file((dir / name).string()));
    }
    EXPECT_FALSE(WavReader::read_file("/proc/self/mem"));
    std::filesystem::remove_all(dir);
}
