#pragma once

#include <map>
#include <vector>

// The glow's 1D blurs as bilinear taps: each tap reads between two source texels, so one lookup
// carries two texel weights. Used to fold two blur passes into one with the same texel weights
// (a software rasteriser pays for every pass and every switch of target).
struct BlurTap {
    float offset = 0.0f;  // source texels from the output pixel's centre
    float weight = 0.0f;
};

namespace blur_taps {

// Texel weights keyed by twice the texel centre's offset from the output pixel's centre (whole
// numbers: odd when the output centre lies on an edge between two source texels).
using Texels = std::map<int, double>;

// The nine-texel blur of the glow (weights 0.2270, 0.1946, 0.1216, 0.0541, 0.0162 from the
// centre out) in five taps.
std::vector<BlurTap> nine_texels();
// The texels that `taps` read around an output centre on a texel centre, or on the edge between
// two texels (a pass that halves the size).
Texels texels(const std::vector<BlurTap>& taps, bool centre_on_edge);
// `first`, then `then` run on an image whose texels are `spacing` of first's source texels.
Texels then(const Texels& first, const Texels& then, int spacing);
// Symmetric texel weights back into taps: neighbours paired into one tap each.
std::vector<BlurTap> taps(const Texels& texels);

}  // namespace blur_taps
