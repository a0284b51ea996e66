#include <gtest/gtest.h>

#include "lang/lang_settings.h"
#include "round/services/sound_settings.h"

// The sound switch and the language share one settings file; neither may take the other's key.
TEST(SoundSettings, TheRowsAreSoundAndApartFromTheLanguagesInTheSharedFile) {
    EXPECT_EQ(SOUND_SETTINGS.problem(), "");
    EXPECT_EQ(LANGUAGE_SETTINGS.problem(), "");
    EXPECT_EQ(SOUND_SETTINGS.file, "zibo_setari.cfg");
    EXPECT_EQ(LANGUAGE_SETTINGS.file, "zibo_setari.cfg");
    EXPECT_EQ(SOUND_SETTINGS.share, SettingsShare::SHARED);
    EXPECT_EQ(LANGUAGE_SETTINGS.share, SettingsShare::SHARED);
    for (const auto& sound : SOUND_SETTINGS.rows) {
        for (const auto& lang : LANGUAGE_SETTINGS.rows) {
            EXPECT_FALSE(sound.section == lang.section && sound.key == lang.key) << sound.key;
        }
    }
    EXPECT_TRUE(SOUND_SETTINGS.defaults().music);
}
