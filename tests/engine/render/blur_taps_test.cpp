/*
 * Checks on plain rows of doubles that two blur passes folded into one give the same picture as
 * running them in turn. `sample` imitates a linearly filtered texture read, `pass` runs a list of
 * taps over a row with it, and `expect_same_inside` compares two results away from the borders. No
 * graphics context is needed.
 */
#include "engine/render/blur_taps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Signal = std::vector<double>;

// A row of texels read with linear filtering at `pos` (texel edges at whole numbers), clamped.
double sample(const Signal& s, double pos) {
    // Texel centres sit at halves: position 0.5 reads texel 0 alone, while 2.0 gives x = 1.5 and
    // so the mean of texels 1 and 2.
    const double x = pos - 0.5;
    const double j = std::floor(x);
    const double f = x - j;
    // The clamp comes before the cast, because a negative index would not survive becoming a
    // size_t. The row must not be empty.
    auto at = [&s](double i) { return s[static_cast<size_t>(std::clamp(i, 0.0, static_cast<double>(s.size() - 1)))]; };
    return at(j) * (1.0 - f) + at(j + 1.0) * f;
}

// One blur pass into `size` pixels; each output centre sits at `scale` times its own position.
Signal pass(const Signal& src, const std::vector<BlurTap>& taps, size_t size, double scale) {
    Signal out(size, 0.0);
    for (size_t i = 0; i < size; ++i) {
        // With scale 2, pixel 0 is centred at 1.0, the edge between texels 0 and 1, so a tap
        // without offset averages both.
        const double centre = (static_cast<double>(i) + 0.5) * scale;
        for (const BlurTap& t : taps) out[i] += sample(src, centre + t.offset) * t.weight;
    }
    return out;
}

// A fixed row with sharp and smooth parts.
Signal test_row(size_t n) {
    Signal s(n);
    for (size_t i = 0; i < n; ++i) s[i] = (i % 7 == 3 ? 1.0 : 0.0) + 0.5 * std::sin(0.3 * static_cast<double>(i));
    return s;
}

// Two passes clamp at the border twice and a folded one once, so pixels within `margin` of either
// end may differ and are skipped.
void expect_same_inside(const Signal& a, const Signal& b, size_t margin) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = margin; i + margin < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-5) << "pixel " << i;
}

}  // namespace

TEST(BlurTaps, NineTapsReadTheNineTexelWeights) {
    const blur_taps::Texels t = blur_taps::texels(blur_taps::nine_texels(), false);
    const double want[] = {0.2270270, 0.1945946, 0.1216216, 0.0540541, 0.0162162};
    ASSERT_EQ(t.size(), 9u);
    for (int k = 0; k <= 4; ++k) {
        // Keys count half texels from the centre, so the weight k texels away is at 2 * k.
        EXPECT_NEAR(t.at(2 * k), want[k], 1e-6) << k;
        EXPECT_NEAR(t.at(-2 * k), want[k], 1e-6) << -k;
    }
}

TEST(BlurTaps, FoldedPassesGiveWhatTheTwoPassesGave) {
    using namespace blur_taps;
    const std::vector<BlurTap> nine = nine_texels();
    const Signal half = test_row(96);
    {
        SCOPED_TRACE("halving, then nine texels at the smaller size");
        const Signal two = pass(pass(half, nine, 48, 2.0), nine, 48, 1.0);
        // The second blur's texels are each two source texels wide, hence the factor 2.
        const std::vector<BlurTap> folded = taps(then(texels(nine, true), texels(nine, false), 2));
        EXPECT_EQ(folded.size(), 13u);
        expect_same_inside(pass(half, folded, 48, 2.0), two, 8);
    }
    {
        SCOPED_TRACE("nine texels twice at one size");
        const Signal two = pass(pass(half, nine, 96, 1.0), nine, 96, 1.0);
        const std::vector<BlurTap> folded = taps(then(texels(nine, false), texels(nine, false), 1));
        // Two reaches of 4 texels span 17, from -8 to 8, and one linear read can cover two
        // neighbours, so 9 taps are enough.
        EXPECT_EQ(folded.size(), 9u);
        expect_same_inside(pass(half, folded, 96, 1.0), two, 10);
    }
}

TEST(BlurTaps, FoldedWeightsAddUpToOne) {
    using namespace blur_taps;
    const Texels nine = texels(nine_texels(), false);
    for (const auto& folded : {taps(then(texels(nine_texels(), true), nine, 2)), taps(then(nine, nine, 1))}) {
        double sum = 0.0;
        for (const BlurTap& t : folded) sum += t.weight;
        // A sum other than one would brighten or darken an even area.
        EXPECT_NEAR(sum, 1.0, 1e-6);
    }
}
