// The generated sound set: every file the game plays exists and decodes.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/audio/null_audio.h"
#include "engine/audio/ogg_stream.h"
#include "engine/audio/test_paths.h"
#include "engine/audio/wav_reader.h"

namespace {

// File names without folder or extension. The count in the test below has to change along with
// this list.
const char* const EFFECTS[] = {
    "jump", "dive",   "hit",  "splash", "beep",  "go",   "finish", "eliminated", "fanfare", "crack", "door",
    "bonk", "pop",    "alarm", "tick",  "select", "boom", "splat", "slice",      "fire",    "freeze", "powerup",
    "cheer", "growl", "wee",  "ow",     "yelp",  "uhoh", "womp",   "boing",      "chime",   "tock",
};
const char* const TRACKS[] = {"music", "music_race", "music_survival", "music_party", "music_bear"};
const char* const VOICE_SETS[] = {"lavri", "chit", "urs", "robo"};
// Each event with its number of takes, which are numbered from 1. The counts add up to 38 for each
// set.
const std::pair<const char*, int> VOICE_EVENTS[] = {
    {"start", 4}, {"fall", 4},   {"hit", 4},     {"fire", 3},   {"freeze", 2}, {"push", 4},
    {"pickup", 3}, {"boost", 2}, {"respawn", 3}, {"finish", 3}, {"win", 3},    {"lose", 3},
};

// The loudest sample as a distance from zero, worked out in int so that -32768 becomes 32768.
// Without samples the result is 0, which fails the loudness checks.
int peak(const Pcm& pcm) {
    int loudest = 0;
    for (const int16_t s : pcm.samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest;
}

}  // namespace

TEST(SoundSet, EveryEffectIsAShortAudibleWav) {
    EXPECT_EQ(std::size(EFFECTS), 32u);
    const Resources res = test_resources();
    for (const char* name : EFFECTS) {
        SCOPED_TRACE(name);
        const auto pcm = WavReader::read_file(res.path(std::string("sounds/") + name + ".wav"));
        // Stops the whole test at the first bad file, because the checks below read the decoded
        // sound.
        ASSERT_TRUE(pcm) << "missing or undecodable";
        EXPECT_EQ(pcm->channels, 1);
        EXPECT_LT(pcm->seconds(), 1.5);
        // 3000 of 32768 is about 9 percent of full scale, so a nearly silent file fails as well.
        EXPECT_GT(peak(*pcm), 3000) << "silent";
    }
}

// Each track is decoded whole to measure its length and loudness, then opened as a track the way
// the game's audio does it.
TEST(SoundSet, EveryMusicTrackIsALoopUpToHalfAMinute) {
    const Resources res = test_resources();
    NullAudio audio;
    for (const char* name : TRACKS) {
        SCOPED_TRACE(name);
        const std::string path = res.path(std::string("sounds/") + name + ".ogg");
        const auto pcm = OggStream::decode_file(path);
        ASSERT_TRUE(pcm);
        EXPECT_GT(pcm->seconds(), 8.0);
        EXPECT_LE(pcm->seconds(), 30.0);
        EXPECT_GT(peak(*pcm), 3000);
        EXPECT_NE(audio.open_track(path), Audio::NONE);
    }
}

// Walks every set, event and take, so a set that lacks a single file fails with that path in the
// trace.
TEST(SoundSet, EveryVoiceTakeOfEverySetIsShortAndAudible) {
    const Resources res = test_resources();
    int takes = 0;
    for (const char* set : VOICE_SETS) {
        for (const auto& [event, count] : VOICE_EVENTS) {
            for (int take = 1; take <= count; ++take) {
                const std::string path = std::string("sounds/voci/") + set + "/" + event + "_" + std::to_string(take) + ".ogg";
                SCOPED_TRACE(path);
                ASSERT_TRUE(res.exists(path));
                const auto pcm = OggStream::decode_file(res.path(path));
                ASSERT_TRUE(pcm);
                EXPECT_LT(pcm->seconds(), 1.0);
                EXPECT_GT(peak(*pcm), 3000);
                ++takes;
            }
        }
        // One past the last take is not there: the take count is the number of files.
        EXPECT_FALSE(res.exists(std::string("sounds/voci/") + set + "/start_5.ogg"));
    }
    // Four sets of 38 make 152 takes. The total fails if a count in the table changes without this
    // line.
    EXPECT_EQ(takes, 4 * 38);
}
