/*
 * Checks the three answers of find: an empty optional for a file that is not there, NONE for one
 * that does not decode, and otherwise the sound's id. The last two are remembered, the first is
 * not.
 */
#include "engine/audio/sound_cache.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/null_audio.h"
#include "engine/audio/test_paths.h"
#include "temp_path.h"

namespace fs = std::filesystem;

TEST(SoundCache, LoadsOnFirstUseAndKeepsTheSound) {
    NullAudio audio;
    const Resources res = test_resources();
    SoundCache cache(audio, res);
    const auto first = cache.find("sounds/voci/chit/hit_3.ogg");
    ASSERT_TRUE(first);
    EXPECT_NE(*first, Audio::NONE);
    // The same id and a size of 1 show that the second call added no new entry.
    EXPECT_EQ(cache.find("sounds/voci/chit/hit_3.ogg"), first);
    EXPECT_EQ(cache.size(), 1u);
}

TEST(SoundCache, AbsentFileIsNotRememberedAndABrokenOneStaysSilent) {
    const fs::path root = temp_path("zibo_sound_cache_test");
    fs::create_directories(root / "sounds/voci/lavri");
    std::ofstream(root / "sounds/voci/lavri/start_1.ogg") << "broken";
    const Resources res(root.string());
    NullAudio audio;
    SoundCache cache(audio, res);
    EXPECT_FALSE(cache.find("sounds/voci/lavri/start_2.ogg"));
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.find("sounds/voci/lavri/start_1.ogg"), Audio::NONE);
    // With the file gone, a new lookup would give an empty optional. Getting NONE again shows that
    // the answer came from the cache.
    fs::remove(root / "sounds/voci/lavri/start_1.ogg");
    EXPECT_EQ(cache.find("sounds/voci/lavri/start_1.ogg"), Audio::NONE) << "remembered, not looked up again";
    fs::remove_all(root);
}
