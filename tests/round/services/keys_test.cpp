#include "round/services/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/os.h"
#include "engine/input/input.h"

namespace {

struct PlatformCase {
    std::string_view os;
    int pads;
    bool touch;
    std::string_view expected;
};

TEST(Keys, PlatformFollowsTouchPadsAndSystem) {
    const PlatformCase cases[] = {
        {"Linux", 0, false, "kbd"},   {"Windows", 0, false, "kbd"}, {"macOS", 0, false, "kbd"},
        {"Windows", 1, false, "pad"}, {"macOS", 2, false, "pad"},   {"Linux", 1, false, "pad"},
        {"Android", 0, false, "pad"}, {"iOS", 0, true, "touch"},    {"Windows", 1, true, "touch"},
    };
    for (const PlatformCase& c : cases) {
        SCOPED_TRACE(std::string(c.os) + " pads=" + std::to_string(c.pads) + " touch=" + std::to_string(c.touch));
        EXPECT_EQ(Keys::platform(c.os, c.pads, c.touch), c.expected);
    }
}

TEST(Keys, PlatformReadsPadsFromInput) {
    Os os({}, {}, "Linux");
    Input input;
    EXPECT_EQ(Keys::platform(os, input, false), "kbd");
    input.pad_connected(0, "pad");
    EXPECT_EQ(Keys::platform(os, input, false), "pad");
}

struct RewriteCase {
    std::string_view platform;
    std::string_view text;
    std::string_view expected;
};

TEST(Keys, RewritesLegends) {
    const RewriteCase cases[] = {
        {"kbd", "A = sari  B = plonjon  Y/R1 = impinge  X/L1 = ghemuit  Start = restart  Select = meniu",
         "Spatiu = sari  Shift = plonjon  C = impinge  Z = ghemuit  Enter = restart  M = meniu"},
        {"touch", "A = sari  B = plonjon  Y/R1 = impinge  X/L1 = ghemuit  Start = restart  Select = meniu",
         "SARI = sari  PLONJON = plonjon  IMPINGE = impinge  JOS = ghemuit  START = restart  MENIU = meniu"},
        {"pad", "A = sari  B = plonjon", "A = sari  B = plonjon"},
        {"kbd", "ROSII %d - %d ALBASTRII   (Y = trage)", "ROSII %d - %d ALBASTRII   (C = trage)"},
        {"touch", "ROSII %d - %d ALBASTRII   (Y = trage)", "ROSII %d - %d ALBASTRII   (IMPINGE = trage)"},
        {"kbd", "Sus/Jos = alege", "Sus/Jos = alege"},
        {"kbd", "Stanga/Dreapta = alege  A = ok", "Stanga/Dreapta = alege  Spatiu = ok"},
        {"kbd", "Votati harta urmatoare (Stanga/Dreapta + A)", "Votati harta urmatoare (Stanga/Dreapta + Spatiu)"},
        {"touch", "Votati harta urmatoare (Stanga/Dreapta + A)", "Votati harta urmatoare (Stanga/Dreapta + SARI)"},
        {"touch", "Ghemuieste-te (X / JOS) ca sa te ascunzi mai bine", "Ghemuieste-te (JOS) ca sa te ascunzi mai bine"},
        {"kbd", "Ghemuieste-te (X / JOS) ca sa te ascunzi mai bine", "Ghemuieste-te (Z) ca sa te ascunzi mai bine"},
        {"kbd", "Select+Start = iesire", "Esc = iesire"},
        {"touch", "Select+Start = iesire", "Select+Start = iesire"},
        {"touch", "A / Start = continua", "Atinge = continua"},
        {"touch", "Sageti = misca", "Sageti = misca"},
        {"kbd", "Q = nimic    A = sari", "Q = nimic    Spatiu = sari"},
        {"kbd", "", ""},
        {"kbd", "  A = sari  ", "  Spatiu = sari  "},
        {"kbd", "Apasa A", "Apasa A"},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + ": " + std::string(c.text));
        EXPECT_EQ(Keys::t(c.text, c.platform), c.expected);
    }
}

TEST(Keys, TranslatesTextAndTableWords) {
    const Keys::Translate upper = [](std::string_view s) {
        if (s == "Spatiu") return std::string("Space");
        if (s == "JUMP = go") return std::string("A = sari");
        return std::string(s);
    };
    EXPECT_EQ(Keys::t("JUMP = go", "kbd", upper), "Space = sari");
    EXPECT_EQ(Keys::t("JUMP = go", "pad", upper), "JUMP = go");
}

}  // namespace
