/*
 * Plays named effects through an EffectPool of eight players and reads back what NullAudio
 * recorded for each start. The pool loads a list of names once, then hands every effect to the
 * next player in turn. Tests move the clock with audio.update, so effects started without it in
 * between all overlap.
 */
#include "engine/audio/effect_pool.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/audio/null_audio.h"
#include "engine/audio/test_paths.h"

namespace {

// The last name has no file, so load counts three of the four and the pool stays silent for it.
constexpr std::array<std::string_view, 4> NAMES{"jump", "boom", "tick", "no_such_sound"};

// The audio is declared before the pool because the pool is built from it. A new pair is made for
// each test, so the record starts empty.
class EffectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { loaded = pool.load(test_resources(), NAMES); }
    NullAudio audio;
    EffectPool pool{audio, 8};
    int loaded = 0;
};

}  // namespace

TEST_F(EffectPoolTest, LoadsWhatExistsAndLeavesTheRestSilent) {
    EXPECT_EQ(loaded, 3);
    EXPECT_TRUE(pool.has("jump"));
    EXPECT_FALSE(pool.has("no_such_sound"));
    EXPECT_FALSE(pool.play("no_such_sound"));
    EXPECT_FALSE(pool.play("never_listed"));
    EXPECT_TRUE(audio.played().empty()) << "a missing sound plays nothing and takes no player";
}

// No time passes between the starts, so all eight players are busy at the ninth. Its index 8 wraps
// to player 0, whose effect is cut off.
TEST_F(EffectPoolTest, NinthEffectInOneFrameCutsOffTheFirst) {
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(pool.play("boom"));
    const auto played = audio.played();
    ASSERT_EQ(played.size(), 9u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(played[i].player, played[0].player + i);
        EXPECT_FALSE(played[i].cut_off);
    }
    EXPECT_EQ(played[8].player, played[0].player);
    EXPECT_TRUE(played[8].cut_off);
}

// The first player is free again after a second, yet the second effect goes to the next one. The
// turn moves on with each start and does not look for a free player.
TEST_F(EffectPoolTest, PlayersTakeTurnsEvenWhenEarlierOnesAreFree) {
    pool.play("tick");
    audio.update(1.0);  // the tick has ended
    pool.play("tick");
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_NE(audio.played()[0].player, audio.played()[1].player);
    EXPECT_FALSE(audio.played()[1].cut_off);
}

// Volume is held between -80 and 24 dB, and NaN becomes 0. A pitch that is NaN, zero or negative
// becomes 1, while one that is too high is capped at 16.
TEST_F(EffectPoolTest, RecordsVolumeAndPitchCleaned) {
    constexpr double NAN_D = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double db, pitch;
        double want_db, want_pitch;
    };
    const Case cases[] = {
        {-6.0, 1.5, -6.0, 1.5}, {0.0, 1.0, 0.0, 1.0},     {NAN_D, NAN_D, 0.0, 1.0},
        {-500.0, -2.0, -80.0, 1.0}, {90.0, 100.0, 24.0, 16.0}, {3.0, 0.0, 3.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.db << " dB, pitch " << c.pitch);
        // The record is emptied so that entry 0 belongs to this case.
        audio.clear_played();
        ASSERT_TRUE(pool.play("jump", c.db, c.pitch));
        ASSERT_EQ(audio.played().size(), 1u);
        const auto& p = audio.played()[0];
        EXPECT_EQ(p.sound, "jump");
        EXPECT_EQ(p.channel, "sfx");
        EXPECT_DOUBLE_EQ(p.volume_db, c.want_db);
        EXPECT_DOUBLE_EQ(p.pitch, c.want_pitch);
    }
}

TEST_F(EffectPoolTest, HigherPitchEndsSooner) {
    // "jump" lasts 0.25 s: at twice the rate it is over after 0.13 s, at the normal rate not yet.
    pool.play("jump", 0.0, 2.0);
    pool.play("jump", 0.0, 1.0);
    audio.update(0.13);
    EXPECT_FALSE(audio.is_playing(audio.played()[0].player));
    EXPECT_TRUE(audio.is_playing(audio.played()[1].player));
}
