/*
 * Builds small WAV files in memory, field by field, and checks what the decoder makes of them. A
 * WavSpec left at its defaults gives a file that decodes, so a refusal case changes only what it
 * is about and the refusal can be put down to that change. make_wav lays the chunks out in the
 * order the spec asks for and does not stop a wrong value from going in. Files cut short or with a
 * false size are made by editing the finished bytes.
 */
#include "engine/audio/wav_reader.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    int16_t block_align = -1;  // −1: the right one
    // Two little-endian 16-bit samples, 0x1000 and 0xf000, the second negative once read as
    // signed.
    std::vector<uint8_t> data{0x00, 0x10, 0x00, 0xf0};
    bool fmt_first = true;
    std::vector<uint8_t> extra_chunk;  // an unknown chunk before everything else
};

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void tag(std::vector<uint8_t>& out, const char* t) { out.insert(out.end(), t, t + 4); }

std::vector<uint8_t> make_wav(const WavSpec& w) {
    std::vector<uint8_t> fmt;
    put16(fmt, w.format);
    put16(fmt, w.channels);
    put32(fmt, w.rate);
    put32(fmt, w.rate * w.channels * w.bits / 8);
    // A value of 0 or more goes in as given, right or wrong; the right one is the bytes of one
    // frame, 1 * 16 / 8 = 2 by default.
    put16(fmt, w.block_align >= 0 ? static_cast<uint16_t>(w.block_align) : static_cast<uint16_t>(w.channels * w.bits / 8));
    put16(fmt, w.bits);
    std::vector<uint8_t> body;
    tag(body, "WAVE");
    if (!w.extra_chunk.empty()) {
        tag(body, "LIST");
        put32(body, static_cast<uint32_t>(w.extra_chunk.size()));
        body.insert(body.end(), w.extra_chunk.begin(), w.extra_chunk.end());
        // RIFF chunks start on even offsets. The pad byte is not counted in the size field, so
        // three bytes are announced as 3 but take up 4.
        if (w.extra_chunk.size() & 1) body.push_back(0);
    }
    auto put_fmt = [&] {
        tag(body, "fmt ");
        put32(body, static_cast<uint32_t>(fmt.size()));
        body.insert(body.end(), fmt.begin(), fmt.end());
    };
    if (w.fmt_first) put_fmt();
    tag(body, "data");
    put32(body, static_cast<uint32_t>(w.data.size()));
    body.insert(body.end(), w.data.begin(), w.data.end());
    if (!w.fmt_first) put_fmt();
    std::vector<uint8_t> out;
    tag(out, "RIFF");
    // The RIFF size counts from "WAVE" on, without the eight bytes of tag and size before it: 40
    // for the default file of 48 bytes.
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace

TEST(WavReader, ReadsSixteenBitMono) {
    const auto pcm = WavReader::decode(make_wav({}));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->rate, 22050);
    EXPECT_EQ(pcm->channels, 1);
    EXPECT_EQ(pcm->samples, (std::vector<int16_t>{0x1000, static_cast<int16_t>(0xf000)}));
}

TEST(WavReader, WidensEightBitStereoAndSkipsOddChunks) {
    WavSpec w;
    w.channels = 2;
    w.bits = 8;
    w.data = {128, 255, 0, 128};
    w.extra_chunk = {1, 2, 3};  // odd size: padded
    const auto pcm = WavReader::decode(make_wav(w));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->frames(), 2u);
    // Eight-bit samples are unsigned with silence at 128, so each becomes (s - 128) * 256: 255
    // gives 32512 and 0 gives -32768.
    EXPECT_EQ(pcm->samples, (std::vector<int16_t>{0, 127 << 8, -128 << 8, 0}));
}

TEST(WavReader, RefusesBadFiles) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each change starts from a fresh default spec, so cases cannot affect one another.
    auto with = [](auto change) {
        WavSpec w;
        change(w);
        return make_wav(w);
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"not RIFF", std::vector<uint8_t>(64, 'x')},
        {"float samples", with([](WavSpec& w) { w.format = 3; })},
        {"24-bit", with([](WavSpec& w) { w.bits = 24; })},
        {"three channels", with([](WavSpec& w) { w.channels = 3; })},
        {"no channels", with([](WavSpec& w) { w.channels = 0; })},
        {"rate zero", with([](WavSpec& w) { w.rate = 0; })},
        {"rate too high", with([](WavSpec& w) { w.rate = 4000000000u; })},
        {"block align wrong", with([](WavSpec& w) { w.block_align = 7; })},
        {"no samples", with([](WavSpec& w) { w.data.clear(); })},
        {"data before fmt", with([](WavSpec& w) { w.fmt_first = false; })},
    };
    auto cut = make_wav({});
    // The size field still says 4 bytes of samples, but only one is left.
    cut.resize(cut.size() - 3);
    cases.push_back({"data cut off", cut});
    auto huge = make_wav({});
    // The default file ends in the data size and then four sample bytes, so this overwrites the
    // size alone.
    std::memset(huge.data() + huge.size() - 8, 0xff, 4);  // data size 4 GB
    cases.push_back({"chunk past the end", huge});
    auto header_only = make_wav({});
    // Keeps the 12 bytes up to "WAVE" and the tag and size of the fmt chunk, with none of its
    // contents.
    header_only.resize(20);
    cases.push_back({"header only", header_only});
    // Real samples, but longer than any sound the game plays.
    cases.push_back({"over two minutes", with([](WavSpec& w) {
                         // One byte a frame at 4000 frames a second makes 484,000 bytes last 121
                         // seconds, one second over.
                         w.rate = 4000;
                         w.bits = 8;
                         w.data.assign(4000 * 121, 128);
                     })});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(WavReader::decode(c.bytes));
    }
}

TEST(WavReader, MissingFileIsRefused) { EXPECT_FALSE(WavReader::read_file("/nonexistent/zibo/none.wav")); }
