/*
 * Checks the rules around a player's look: cleaning arbitrary input into valid values, unlocking
 * options by level, naming them, and drawing random ones. Clean accepts any value and always
 * yields a complete look, which the other functions can then take as given. The expected numbers
 * and labels mirror the option tables, so adding or moving an option means updating them here.
 */
#include "kit/look.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "engine/ui/translator.h"

namespace {

Value dict(Value::Dict d) { return Value(std::move(d)); }

}  // namespace

TEST(Look, SizesComeFromTheOptionTables) {
    // One count per part; valid values run from 0 to the count minus one, so the 8 for cc makes 7
    // its highest value.
    const std::array<int, LOOK_KEY_COUNT> expected = {5, 5, 5, 5, 5, 6, 4, 8, 5};
    EXPECT_EQ(Look::sizes(), expected);
}

TEST(Look, CleanClampsConvertsAndDropsUnknownKeys) {
    // Five heights make 4 the top, so 9 becomes 4; the text "3" is read as a number, and the
    // unknown key is dropped without affecting the rest.
    const LookDict l = Look::clean(dict({{"h", 9}, {"eye", "3"}, {"tenth", 1}}));
    LookDict expected;
    expected.set(LookKey::H, 4);
    expected.set(LookKey::EYE, 3);
    EXPECT_EQ(l, expected);
    // All nine parts are written out, including those left at their defaults.
    EXPECT_EQ(l.to_value().size(), 9u);
    EXPECT_TRUE(l.to_value()["tenth"].is_nil());
}

TEST(Look, CleanIsTotalOverAnyValue) {
    struct Case {
        const char* what;
        Value input;
        LookDict expected;
    };
    LookDict low_gl;
    low_gl.set(LookKey::GL, 0);
    LookDict neg;
    neg.set(LookKey::H, 0);
    LookDict from_real;
    from_real.set(LookKey::BODY, 3);
    LookDict top_v;
    top_v.set(LookKey::V, 4);
    const std::vector<Case> cases = {
        {"number", Value(5), LookDict{}},
        {"text", Value("h"), LookDict{}},
        {"nil", Value(), LookDict{}},
        {"array", Value(Value::Array{1, 2}), LookDict{}},
        {"bad text counts as 0", dict({{"gl", "abc"}}), low_gl},
        {"negative clamps to 0", dict({{"h", -7}}), neg},
        {"real truncates", dict({{"body", 3.9}}), from_real},
        {"NaN counts as 0", dict({{"gl", std::nan("")}}), low_gl},
        {"huge clamps to top", dict({{"v", int64_t{1} << 62}}), top_v},
        {"vector value counts as 0", dict({{"gl", glm::vec3(1.0f)}}), low_gl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Look::clean(c.input), c.expected);
    }
}

TEST(Look, CleanOfStoredDictClampsToo) {
    const LookDict l = Look::clean(IniFile::IntDict{{"cc", 99}, {"w", -1}, {"zz", 3}});
    EXPECT_EQ(l.get(LookKey::CC), 7);
    EXPECT_EQ(l.get(LookKey::W), 0);
    // A part missing from the stored dictionary takes its default, which for height is 2 and not
    // 0.
    EXPECT_EQ(l.get(LookKey::H), 2);
}

TEST(Look, LevelOfFollowsTheThresholds) {
    // Thresholds are inclusive: 49 is still level 1 and 50 is level 2. Negative points count as
    // level 1, and nothing goes above level 10.
    const std::vector<std::pair<int64_t, int>> cases = {
        {-5, 1}, {0, 1}, {49, 1}, {50, 2}, {129, 2}, {130, 3}, {1699, 9}, {1700, 10}, {1'000'000, 10}};
    for (auto [xp, level] : cases) {
        SCOPED_TRACE(xp);
        EXPECT_EQ(Look::level_of(xp), level);
    }
}

// A locked part returns to its own default, 2 for height and 0 for body and cc, while v 3 is open
// from the start and stays. At level 8 all four choices are unlocked and the look comes back
// unchanged.
TEST(Look, AllowedResetsLockedValuesToDefaults) {
    LookDict l;
    l.set(LookKey::H, 0);
    l.set(LookKey::BODY, 4);
    l.set(LookKey::CC, 5);
    l.set(LookKey::V, 3);
    const LookDict at1 = Look::allowed(l, 1);
    EXPECT_EQ(at1.get(LookKey::H), 2);
    EXPECT_EQ(at1.get(LookKey::BODY), 0);
    EXPECT_EQ(at1.get(LookKey::CC), 0);
    EXPECT_EQ(at1.get(LookKey::V), 3);
    EXPECT_EQ(Look::allowed(l, 8), l);
}

TEST(Look, UnlockedByNameAndOutsideTheTable) {
    EXPECT_TRUE(Look::unlocked("gl", 4, 10));
    EXPECT_FALSE(Look::unlocked("gl", 4, 9));
    // There are five glasses values, so 5 is outside the table and stays locked at any level; an
    // unknown part name is refused in the same way.
    EXPECT_FALSE(Look::unlocked("gl", 5, 10));
    EXPECT_FALSE(Look::unlocked("hat", 0, 10));
}

TEST(Look, NewsListsShapesAndClothesOfEachLevel) {
    // The 35 labels are the 48 options less the 8 of cc and the 5 of v, which are not announced.
    // Equal labels such as "Mari" belong to different parts. Past the last level the list is
    // empty.
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {1, {"Normal", "Normal", "Normale", "Normali", "Fara", "Pielea goala", "Nimic"}},
        {2, {"Pitic", "Scund", "Inalt", "Lungan", "Bat", "Subtire", "Plinut", "Rotofei", "Mici", "Mari"}},
        {3, {"De iepure", "Fara urechi", "Mari", "Mici", "Somnorosi"}},
        {4, {"Tricou", "Marinar", "Pantaloni scurti"}},
        {5, {"De soare", "Rotunzi"}},
        {6, {"Vesta de salvare", "Salopeta"}},
        {7, {"Fustita"}},
        {8, {"Inimioare", "Frac"}},
        {9, {"Ciclop", "Pelerina"}},
        {10, {"Masca de erou"}},
        {11, {}},
    };
    for (const auto& [level, labels] : cases) {
        SCOPED_TRACE(level);
        EXPECT_EQ(Look::news(level, PASS_THROUGH_TRANSLATOR), labels);
    }
}

TEST(Look, NewsComeInTheLanguageOfTheTranslator) {
    class Shouting final : public Translator {
    public:
        std::string t(std::string_view text) const override { return "!" + std::string(text); }
    };
    EXPECT_EQ(Look::news(7, Shouting()), std::vector<std::string>{"!Fustita"});
}

TEST(Look, NameOfKnownAndUnknown) {
    EXPECT_EQ(Look::name_of("body", 5), "Pelerina");
    EXPECT_EQ(Look::name_of("v", 0), "Fara cuvinte");
    EXPECT_EQ(Look::name_of("body", 6), "");
    EXPECT_EQ(Look::name_of("nose", 0), "");
}

TEST(Look, RandomStaysInsideTablesAndRepeatsForOneSeed) {
    Random a(42);
    Random b(42);
    std::set<int> glasses;
    for (int i = 0; i < 400; ++i) {
        const LookDict l = Look::random(a);
        // Both generators must advance once per round, or the two sequences would drift apart.
        EXPECT_EQ(l, Look::random(b));
        // Cleaning changes nothing in a look that is already in range, so equality proves every
        // part valid.
        EXPECT_EQ(Look::clean(l.to_value()), l);
        glasses.insert(l.get(LookKey::GL));
    }
    // Locked values are drawn as well: bots ignore unlock levels.
    EXPECT_EQ(glasses.size(), 5u);
}

TEST(Look, FactorsAndClothColour) {
    LookDict l;
    l.set(LookKey::H, 4);
    l.set(LookKey::W, 0);
    l.set(LookKey::CC, 6);
    EXPECT_FLOAT_EQ(Look::height_factor(l), 1.2f);
    EXPECT_FLOAT_EQ(Look::width_factor(l), 0.8f);
    EXPECT_FLOAT_EQ(Look::cloth_color(l).b, 0.2f);
}
