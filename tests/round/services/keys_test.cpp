/*
 * Runs tables of cases through Keys::platform, which picks a KeyPlatform from a system name, a pad
 * count and a touch flag, and through Keys::t, which rewrites the key names in a line of help text
 * for that platform. A last test passes a translator to Keys::t and pins down in which order
 * translating and rewriting happen.
 */
#include "round/services/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/os.h"
#include "engine/input/input.h"
#include "round/table_translator.h"

namespace {

struct PlatformCase {
    std::string_view os;
    int pads;
    bool touch;
    KeyPlatform expected;
};

// Touch beats pads, and pads beat the system name: Windows with one pad is PAD, but TOUCH once the
// flag is set. The name decides only when both are absent, so Android with 0 pads is still PAD.
TEST(Keys, PlatformFollowsTouchPadsAndSystem) {
    const PlatformCase cases[] = {
        {"Linux", 0, false, KeyPlatform::KBD},    {"Windows", 0, false, KeyPlatform::KBD},
        {"macOS", 0, false, KeyPlatform::KBD},    {"Windows", 1, false, KeyPlatform::PAD},
        {"macOS", 2, false, KeyPlatform::PAD},    {"Linux", 1, false, KeyPlatform::PAD},
        {"Android", 0, false, KeyPlatform::PAD},  {"iOS", 0, true, KeyPlatform::TOUCH},
        {"Windows", 1, true, KeyPlatform::TOUCH},
    };
    for (const PlatformCase& c : cases) {
        SCOPED_TRACE(std::string(c.os) + " pads=" + std::to_string(c.pads) + " touch=" + std::to_string(c.touch));
        EXPECT_EQ(Keys::platform(c.os, c.pads, c.touch), c.expected);
    }
}

// The second overload takes the pad count from Input at the time of the call: the same two objects
// give KBD, then PAD once a pad is connected.
TEST(Keys, PlatformReadsPadsFromInput) {
    Os os({}, {}, "Linux");
    Input input;
    EXPECT_EQ(Keys::platform(os, input, false), KeyPlatform::KBD);
    input.pad_connected(0, "pad");
    EXPECT_EQ(Keys::platform(os, input, false), KeyPlatform::PAD);
}

struct RewriteCase {
    KeyPlatform platform;
    std::string_view text;
    std::string_view expected;
};

// A key name is replaced only where it labels something, so the A in "Apasa A" stays. Pairs count
// as one label: "X / JOS" becomes a single Z on KBD, and "Select+Start" becomes Esc rather than
// two separate names. Spacing, %d marks and unknown keys such as Q must come through unchanged.
TEST(Keys, RewritesLegends) {
    const RewriteCase cases[] = {
        {KeyPlatform::KBD, "A = sari  B = plonjon  Y/R1 = impinge  X/L1 = ghemuit  Start = restart  Select = meniu",
         "Spatiu = sari  Shift = plonjon  C = impinge  Z = ghemuit  Enter = restart  M = meniu"},
        {KeyPlatform::TOUCH, "A = sari  B = plonjon  Y/R1 = impinge  X/L1 = ghemuit  Start = restart  Select = meniu",
         "SARI = sari  PLONJON = plonjon  IMPINGE = impinge  JOS = ghemuit  START = restart  MENIU = meniu"},
        {KeyPlatform::PAD, "A = sari  B = plonjon", "A = sari  B = plonjon"},
        {KeyPlatform::KBD, "ROSII %d - %d ALBASTRII   (Y = trage)", "ROSII %d - %d ALBASTRII   (C = trage)"},
        {KeyPlatform::TOUCH, "ROSII %d - %d ALBASTRII   (Y = trage)", "ROSII %d - %d ALBASTRII   (IMPINGE = trage)"},
        {KeyPlatform::KBD, "Sus/Jos = alege", "Sus/Jos = alege"},
        {KeyPlatform::KBD, "Stanga/Dreapta = alege  A = ok", "Stanga/Dreapta = alege  Spatiu = ok"},
        {KeyPlatform::KBD, "Votati harta urmatoare (Stanga/Dreapta + A)", "Votati harta urmatoare (Stanga/Dreapta + Spatiu)"},
        {KeyPlatform::TOUCH, "Votati harta urmatoare (Stanga/Dreapta + A)", "Votati harta urmatoare (Stanga/Dreapta + SARI)"},
        {KeyPlatform::TOUCH, "Ghemuieste-te (X / JOS) ca sa te ascunzi mai bine", "Ghemuieste-te (JOS) ca sa te ascunzi mai bine"},
        {KeyPlatform::KBD, "Ghemuieste-te (X / JOS) ca sa te ascunzi mai bine", "Ghemuieste-te (Z) ca sa te ascunzi mai bine"},
        {KeyPlatform::KBD, "Select+Start = iesire", "Esc = iesire"},
        {KeyPlatform::TOUCH, "Select+Start = iesire", "Select+Start = iesire"},
        {KeyPlatform::TOUCH, "A / Start = continua", "Atinge = continua"},
        {KeyPlatform::TOUCH, "Sageti = misca", "Sageti = misca"},
        {KeyPlatform::KBD, "Q = nimic    A = sari", "Q = nimic    Spatiu = sari"},
        {KeyPlatform::KBD, "", ""},
        {KeyPlatform::KBD, "  A = sari  ", "  Spatiu = sari  "},
        {KeyPlatform::KBD, "Apasa A", "Apasa A"},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.platform) << ": " << c.text);
        EXPECT_EQ(Keys::t(c.text, c.platform), c.expected);
    }
}

TEST(Keys, TranslatesTextAndTableWords) {
    const round_test::TableTranslator upper({{"Spatiu", "Space"}, {"JUMP = go", "A = sari"}});
    // The whole text is looked up first, giving "A = sari"; then A becomes Spatiu, and that word
    // is looked up in turn, giving "Space = sari". PAD hands the text back as it came, even though
    // the table has an entry for it.
    EXPECT_EQ(Keys::t("JUMP = go", KeyPlatform::KBD, upper), "Space = sari");
    EXPECT_EQ(Keys::t("JUMP = go", KeyPlatform::PAD, upper), "JUMP = go");
}

}  // namespace
