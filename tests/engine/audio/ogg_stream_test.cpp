/*
 * Covers both ways to read a file: a stream that is opened and read in pieces, with or without
 * looping, and decode_file, which returns a whole take at once. Files that are not Ogg Vorbis must
 * be refused by both.
 */
#include "engine/audio/ogg_stream.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/test_paths.h"
#include "temp_path.h"

namespace fs = std::filesystem;

TEST(OggStream, MusicLoopsPastItsEnd) {
    OggStream stream;
    ASSERT_TRUE(stream.open(test_resources().path("sounds/music.ogg")));
    EXPECT_EQ(stream.channels(), 1);
    // Seconds times rate is the number of samples only because the track has one channel, as
    // checked above.
    const auto total = static_cast<size_t>(stream.seconds() * stream.rate());
    std::vector<int16_t> buffer(total + stream.rate());  // one second more than the track
    EXPECT_EQ(stream.read(buffer, true), buffer.size());
    // The looping read stopped about a second into its second pass, so the stream goes back to the
    // start before the read without looping.
    ASSERT_TRUE(stream.rewind());
    EXPECT_LT(stream.read(buffer, false), buffer.size()) << "without looping the read stops at the end";
}

TEST(OggStream, DecodesAWholeTake) {
    const auto pcm = OggStream::decode_file(test_resources().path("sounds/voci/lavri/start_1.ogg"));
    ASSERT_TRUE(pcm);
    EXPECT_GT(pcm->frames(), 0u);
    EXPECT_LT(pcm->seconds(), 1.0);
}

TEST(OggStream, RefusesWhatIsNotOggVorbis) {
    const fs::path dir = temp_path("zibo_ogg_test");
    fs::create_directories(dir);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The last case begins with a real page mark followed by junk, so looking at the first four
    // bytes is not enough to refuse it. Its length is given because the text holds a zero byte.
    const Case cases[] = {
        {"empty.ogg", ""},
        {"text.ogg", "this is not a sound file at all"},
        {"page.ogg", std::string("OggS\0\x02", 6) + std::string(200, '\x7f')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        std::ofstream(path, std::ios::binary) << c.bytes;
        OggStream stream;
        EXPECT_FALSE(stream.open(path));
        // A stream that failed to open must give 0 samples even when asked to loop, and not keep
        // trying.
        std::vector<int16_t> buffer(64);
        EXPECT_EQ(stream.read(buffer, true), 0u);
        EXPECT_FALSE(OggStream::decode_file(path));
    }
    EXPECT_FALSE(OggStream::decode_file((dir / "missing.ogg").string()));
    fs::remove_all(dir);
}
