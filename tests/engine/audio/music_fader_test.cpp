/*
 * Steps a MusicFader by hand and reads the music volume from NullAudio. A fade starts from the
 * current volume, moves in a straight line in decibels and runs its callback on arrival, while
 * restore_level and duck set the volume at once.
 */
#include "engine/audio/music_fader.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/audio/null_audio.h"

// From -9 to -40 is 31 dB in 0.4 s, so each 0.1 s step takes off 7.75 dB: -16.75, then -24.5 and
// so on. The callback must run once, on the last step.
TEST(MusicFader, FadesLinearlyInDecibelsAndReportsArrival) {
    NullAudio audio;
    audio.set_music_db(-9.0);
    MusicFader fader(audio, -9.0, 8.0);
    int arrived = 0;
    fader.fade_to(-40.0, 0.4, [&] { ++arrived; });
    const double expected[] = {-16.75, -24.5, -32.25, -40.0};
    for (const double want : expected) {
        EXPECT_EQ(arrived, 0);
        fader.update(0.1);
        EXPECT_NEAR(audio.music_db(), want, 1e-9);
    }
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(fader.is_fading());
    fader.update(0.1);
    EXPECT_EQ(arrived, 1);
}

TEST(MusicFader, ArrivalMayStartTheNextStep) {
    // The track change: fade out, then back to the level at once.
    NullAudio audio;
    MusicFader fader(audio, -9.0, 8.0);
    fader.restore_level();
    // The callback changes the fader while update is still running. The fifth step then shows that
    // the finished fade no longer pulls the volume down.
    fader.fade_to(-40.0, 0.4, [&] { fader.restore_level(); });
    for (int i = 0; i < 5; ++i) fader.update(0.1);
    EXPECT_DOUBLE_EQ(audio.music_db(), -9.0);
}

TEST(MusicFader, OverlappingFadesBothRunAndTheLaterSetsTheVolume) {
    NullAudio audio;
    MusicFader fader(audio, -9.0, 8.0);
    fader.restore_level();
    int done = 0;
    fader.fade_to(-40.0, 0.4, [&] { ++done; });
    fader.update(0.2);
    // The second fade starts at -24.5, where the first is halfway. After 0.2 s it has covered half
    // of its 15.5 dB, giving -32.25 although the first has just reached -40.
    fader.fade_to(-40.0, 0.4, [&] { done += 10; });
    fader.update(0.2);  // the first arrives; the second is halfway from -24.5
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(audio.music_db(), -32.25, 1e-9);
    fader.update(0.2);
    EXPECT_EQ(done, 11);
}

// Ducking takes 8 dB off the level of -9, giving -17. A fade time of NaN counts as no time, so
// even an update of 0 s finishes the fade.
TEST(MusicFader, DuckLowersTheLevelAndBadTimesFinishAtOnce) {
    NullAudio audio;
    MusicFader fader(audio, -9.0, 8.0);
    fader.duck(true);
    EXPECT_DOUBLE_EQ(audio.music_db(), -17.0);
    fader.duck(false);
    EXPECT_DOUBLE_EQ(audio.music_db(), -9.0);
    fader.fade_to(-20.0, std::numeric_limits<double>::quiet_NaN());
    fader.update(0.0);
    EXPECT_DOUBLE_EQ(audio.music_db(), -20.0);
}
