// The arenas' shared dressing: its helpers and the number of draws each part makes.
#include "kit/dressing.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "kit/props.h"

namespace {

// The bearing is in radians, and the arguments after it are the distance and the height, which
// goes straight into y.
TEST(Dressing, AtBearingGoesAlongZAtBearingZeroAndAlongXAtAQuarterTurn) {
    const glm::vec3 a = dressing::at_bearing(0.0f, 10.0f, -6.0f);
    EXPECT_NEAR(a.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(a.y, -6.0f);
    EXPECT_FLOAT_EQ(a.z, 10.0f);
    const glm::vec3 b = dressing::at_bearing(1.5707964f, 10.0f, 0.0f);
    EXPECT_FLOAT_EQ(b.x, 10.0f);
    EXPECT_NEAR(b.z, 0.0f, 1e-5f);
}

TEST(Dressing, WithoutAGeneratorADrawIsTheMiddle) { EXPECT_FLOAT_EQ(dressing::rnd(nullptr, 2.0, 3.5), 2.75f); }

// Every part draws a fixed number of times, so the level's later draws do not move.
struct DrawCase {
    const char* name;
    // The number of generator draws expected from one call of dress, written below as draws per
    // item times items: five streaks at three each take 15.
    int draws;
    void (*dress)(Props& p, Random& rng);
};

class DressingDraws : public ::testing::TestWithParam<DrawCase> {};

// A second generator with the same seed is advanced by the expected count. If the next values
// agree, the part took exactly that many draws. With the decor off the count must stay the same,
// or switching it off would shift everything drawn afterwards.
TEST_P(DressingDraws, MakesItsDrawsWhetherOrNotTheDecorIsDrawn) {
    for (bool off : {false, true}) {
        Random rng(7);
        Random same(7);
        Props p(Props::Options{.off = off});
        GetParam().dress(p, rng);
        for (int i = 0; i < GetParam().draws; ++i) (void)same.randf();
        EXPECT_EQ(rng.randf(), same.randf()) << off;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, DressingDraws,
    ::testing::Values(
        DrawCase{"streaks", 3 * 5,
                 [](Props& p, Random& rng) {
                     dressing::sea_streaks(p, &rng, {.count = 5, .near = 10.0f, .far = 20.0f});
                 }},
        DrawCase{"cloud_ring", 4 * 6, [](Props& p, Random& rng) { dressing::cloud_ring(p, &rng, {.count = 6}); }},
        DrawCase{"cloud_scatter", 4 * 3, [](Props& p, Random& rng) { dressing::cloud_scatter(p, &rng, {.count = 3}); }},
        DrawCase{"islet", 0,
                 [](Props& p, Random& /*rng*/) {
                     // An islet is not handed the generator at all, hence its count of zero.
                     dressing::islet(p, glm::vec3(0.0f), {}, glm::vec3(1.0f), 4.0f, 0.0f);
                 }}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

}  // namespace
