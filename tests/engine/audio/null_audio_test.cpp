/*
 * Checks the audio that makes no sound but still loads files, hands out ids and records starts.
 * Whatever cannot be loaded gives NONE, and a start with a bad id leaves no record. Other tests
 * rely on this: they read played() and music_started() to learn what would have been heard.
 */
#include "engine/audio/null_audio.h"

#include <gtest/gtest.h>

#include "engine/audio/test_paths.h"

TEST(NullAudio, MissingOrUnknownFilesLoadAsNothing) {
    NullAudio audio;
    const Resources res = test_resources();
    EXPECT_EQ(audio.load_sound(res.path("sounds/nothing_here.wav")), Audio::NONE);
    EXPECT_EQ(audio.load_sound(res.path("sounds/voci/lavri/nothing_9.ogg")), Audio::NONE);
    EXPECT_EQ(audio.load_sound(res.path("fonts/FredokaSemiBold.ttf")), Audio::NONE) << "not a sound type";
    // The effect exists as jump.wav. Asking for it as .ogg finds nothing, and no other extension
    // is tried.
    EXPECT_EQ(audio.load_sound(res.path("sounds/jump.ogg")), Audio::NONE);
    EXPECT_EQ(audio.open_track(res.path("sounds/jump.wav")), Audio::NONE) << "tracks are Ogg only";
    const auto player = audio.add_player("voice");
    // Three bad starts: no sound, a sound id that was not handed out, and a player id that was not
    // handed out. None may be recorded or leave the player busy.
    audio.play(player, Audio::NONE, 0.0, 1.0);
    audio.play(player, 42, 0.0, 1.0);
    audio.play(99, 0, 0.0, 1.0);
    EXPECT_TRUE(audio.played().empty());
    EXPECT_FALSE(audio.is_playing(player));
}

// The record names a sound by its file name without folder or extension, and takes the channel
// from the player, not from the file.
TEST(NullAudio, VoiceTakeIsRecordedOnItsChannel) {
    NullAudio audio;
    const auto take = audio.load_sound(test_resources().path("sounds/voci/urs/win_2.ogg"));
    ASSERT_NE(take, Audio::NONE);
    const auto player = audio.add_player("voice");
    audio.play(player, take, -3.0, 0.9);
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].sound, "win_2");
    EXPECT_EQ(audio.played()[0].channel, "voice");
    EXPECT_TRUE(audio.is_playing(player));
    audio.stop(player);
    EXPECT_FALSE(audio.is_playing(player));
}

// The record may grow to twice MAX_PLAYED but not fall below MAX_PLAYED, so old entries can be
// dropped in blocks. The volume marks each start: the last has i = 199999, and 199999 % 80 = 79,
// so -79 dB must be at the end.
TEST(NullAudio, ALongHeadlessRunKeepsABoundedRecordOfTheLatestStarts) {
    NullAudio audio;
    const auto beep = audio.load_sound(test_resources().path("sounds/beep.wav"));
    ASSERT_NE(beep, Audio::NONE);
    const auto player = audio.add_player("sfx");
    constexpr int STARTS = 200000;  // a server's afternoon of effects
    for (int i = 0; i < STARTS; ++i) audio.play(player, beep, -static_cast<double>(i % 80), 1.0);
    EXPECT_LE(audio.played().size(), 2 * NullAudio::MAX_PLAYED);
    EXPECT_GE(audio.played().size(), NullAudio::MAX_PLAYED);
    EXPECT_DOUBLE_EQ(audio.played().back().volume_db, -static_cast<double>((STARTS - 1) % 80)) << "the newest stays";
}

// One track plays at a time, so the second start replaces the first. Stopping keeps the list of
// started tracks, and playing NONE adds nothing to it.
TEST(NullAudio, MusicTrackStartsOverWhenPlayedAgain) {
    NullAudio audio;
    const Resources res = test_resources();
    const auto menu = audio.open_track(res.path("sounds/music.ogg"));
    const auto race = audio.open_track(res.path("sounds/music_race.ogg"));
    ASSERT_NE(menu, Audio::NONE);
    ASSERT_NE(race, Audio::NONE);
    audio.play_track(menu);
    audio.play_track(race);
    EXPECT_EQ(audio.music_track(), race);
    EXPECT_TRUE(audio.is_music_playing());
    ASSERT_EQ(audio.music_started().size(), 2u);
    EXPECT_EQ(audio.music_started()[1], audio.track_path(race));
    audio.stop_music();
    EXPECT_FALSE(audio.is_music_playing());
    audio.play_track(Audio::NONE);
    EXPECT_EQ(audio.music_started().size(), 2u);
}

// The gain is 10 to the power of dB / 20: -20 gives 0.1 and 20 gives 10, so values above 1 are not
// cut. At -80 and below 0 is expected.
TEST(Audio, DecibelsBecomeGainsWithinTheDeviceRange) {
    struct Case {
        double db;
        float gain;
    };
    const Case cases[] = {{0.0, 1.0f}, {-6.0206, 0.5f}, {-20.0, 0.1f}, {-80.0, 0.0f}, {-1000.0, 0.0f}, {20.0, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.db);
        EXPECT_NEAR(Audio::gain_of(c.db), c.gain, 1e-4);
    }
}
