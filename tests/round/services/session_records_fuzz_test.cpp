// Peer profiles, inputs and score answers of any shape: each is refused or comes out inside its
// tables, and a score answer always gives a toast that can be shown.
#include "round/services/session_records.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/look.h"
#include "round/profile/name_filter.h"
#include "round/results/results_text.h"
#include "round/show/roster_tables.h"
#include "round/value_dice.h"

using fuzz_test::ValueDice;

namespace {

// A good message with one to three spots changed, or a value of any shape.
Value shaken(ValueDice& dice, const Value& good) {
    // About one value in four has no tie to the good message, so the readers also meet input that
    // is not a dictionary at all.
    if (dice.below(4) == 0) return dice.any();
    Value v = good;
    for (uint32_t m = 1 + dice.below(3); m > 0; --m) dice.mutate(v);
    return v;
}

}  // namespace

TEST(NetRecordsFuzz, PeerProfilesComeOutInsideTheTables) {
    ValueDice dice(21);
    PeerProfile good;
    good.name = "ZIBO";
    good.color = 3;
    good.skin = 2;
    good.team = 1;
    const Value base = good.to_value();
    for (int n = 0; n < 3000; ++n) {
        SCOPED_TRACE(n);
        const Value v = shaken(dice, base);
        const auto p = PeerProfile::from_value(v);
        // Being a dictionary is the only condition for acceptance. Missing or bad fields must be
        // repaired, never be a reason to refuse.
        ASSERT_EQ(p.has_value(), v.as_dict() != nullptr);
        if (!p) continue;
        // Cleaning a clean name changes nothing, so equality here shows that from_value has
        // already cleaned it. The look is checked below in the same way.
        EXPECT_EQ(NameFilter::clean_name(p->name), p->name);
        EXPECT_TRUE(p->color >= 0 && p->color < COLOR_COUNT) << p->color;
        EXPECT_TRUE(p->skin >= 0 && p->skin < SKIN_COUNT) << p->skin;
        EXPECT_TRUE(p->team >= 0 && p->team < TEAM_PREF_COUNT) << p->team;
        EXPECT_EQ(Look::clean(p->look.to_value()), p->look);
        const auto again = PeerProfile::from_value(p->to_value());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->to_value(), p->to_value());
        // EXPECT failures do not end the test, so without this break one broken rule could be
        // reported thousands of times.
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(NetRecordsFuzz, PeerInputsAreRefusedOrAStickOfAtMostOne) {
    ValueDice dice(22);
    PeerInput good;
    good.move = {0.5f, -0.25f};
    good.jump = 3;
    const Value base = good.to_value();
    for (int n = 0; n < 3000; ++n) {
        SCOPED_TRACE(n);
        const auto in = PeerInput::from_value(shaken(dice, base));
        if (!in) continue;
        EXPECT_TRUE(std::isfinite(in->move.x) && std::isfinite(in->move.y));
        // The small margin allows for float rounding when a long stick is scaled down to length 1.
        EXPECT_LE(glm::length(in->move), 1.0f + 1e-5f);
    }
    // Sticks too long for a float length still come out short.
    const float huge = std::numeric_limits<float>::max();
    // A float ends near 3.4e38, so squaring 1e30 overflows to infinity while squaring 1e-30 falls
    // to 0. A length taken plainly from the squares is useless for these sticks.
    for (glm::vec2 stick : {glm::vec2(huge, huge), glm::vec2(-huge, 0.0f), glm::vec2(1e-30f, 1e30f)}) {
        SCOPED_TRACE(stick.x);
        Value v = base;
        (*v.as_dict())["move"] = Value(stick);
        const auto in = PeerInput::from_value(v);
        if (!in) continue;
        EXPECT_TRUE(std::isfinite(in->move.x) && std::isfinite(in->move.y));
        EXPECT_LE(glm::length(in->move), 1.0f + 1e-5f);
    }
}

TEST(NetRecordsFuzz, ScoreAnswersAlwaysGiveAShowableToast) {
    ValueDice dice(23);
    ScoreReply good;
    good.improved = false;
    good.place = 4;
    good.best = 61.25;
    good.place_day = 1;
    good.place_cc = 2;
    const Value base = good.to_value();
    for (int n = 0; n < 3000; ++n) {
        SCOPED_TRACE(n);
        // There is no refusal here, unlike with the other two records: a value of any shape must
        // give a reply that can be shown.
        const ScoreReply r = ScoreReply::from_value(shaken(dice, base));
        if (r.best) {
            EXPECT_TRUE(std::isfinite(*r.best));
        }
        const std::string toast = ResultsText::score_toast(r, PASS_THROUGH_TRANSLATOR);
        EXPECT_FALSE(toast.empty());
        EXPECT_LT(toast.size(), 200u);
        // These searches look at bare letters, so a toast wording with "nan" or "inf" inside a
        // word would fail as well. The two after them catch negative places, such as "#-1".
        EXPECT_EQ(toast.find("nan"), std::string::npos) << toast;
        EXPECT_EQ(toast.find("inf"), std::string::npos) << toast;
        EXPECT_EQ(toast.find("#-"), std::string::npos) << toast;
        EXPECT_EQ(toast.find("locul -"), std::string::npos) << toast;
        // Reading back what was written must change nothing, so one pass through from_value has to
        // be enough to settle every field.
        const ScoreReply again = ScoreReply::from_value(r.to_value());
        EXPECT_EQ(again.to_value(), r.to_value());
        if (::testing::Test::HasFailure()) break;
    }
}
