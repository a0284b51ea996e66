/*
 * Runs the real OpenAL mixer on a device without output. One effect player and one streamed track
 * go through play, stop and a start with no sound, and the state is checked after each step.
 */
#include "engine/audio/openal_audio.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/audio/test_paths.h"

namespace {

std::unique_ptr<OpenAlAudio> open_null_device() {
    // The mixer without output, so the test runs on machines without sound.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The driver must be chosen before the device is opened. The last argument of setenv is 0, so
    // a driver already set in the environment is kept.
    return OpenAlAudio::open();
}

}  // namespace

TEST(OpenAlAudio, PlaysEffectsAndStreamsMusic) {
    auto audio = open_null_device();
    // Open gives null when there is no device; the test is then skipped and does not fail.
    if (!audio) GTEST_SKIP() << "no OpenAL device";
    const Resources res = test_resources();
    const auto boom = audio->load_sound(res.path("sounds/boom.wav"));
    ASSERT_NE(boom, Audio::NONE);
    const auto player = audio->add_player("sfx");
    ASSERT_NE(player, Audio::NONE);
    audio->play(player, boom, -6.0, 1.2);
    EXPECT_TRUE(audio->is_playing(player));
    audio->stop(player);
    EXPECT_FALSE(audio->is_playing(player));
    audio->play(player, Audio::NONE, 0.0, 1.0);
    EXPECT_FALSE(audio->is_playing(player));

    const auto track = audio->open_track(res.path("sounds/music_bear.ogg"));
    ASSERT_NE(track, Audio::NONE);
    EXPECT_EQ(audio->open_track(res.path("sounds/none.ogg")), Audio::NONE);
    audio->set_music_db(-9.0);
    audio->play_track(track);
    // Ten frames of 1/60 s, about 0.17 s in all, must keep the stream going.
    for (int i = 0; i < 10; ++i) audio->update(1.0 / 60);
    EXPECT_TRUE(audio->is_music_playing());
    EXPECT_EQ(audio->music_track(), track);
    audio->stop_music();
    EXPECT_FALSE(audio->is_music_playing());
}
