#include "engine/render/blur_taps.h"

#include <cmath>
#include <cstdlib>

namespace blur_taps {

std::vector<BlurTap> nine_texels() {
    return {{0.0f, 0.2270270f},        {1.3846154f, 0.3162162f}, {-1.3846154f, 0.3162162f},
            {3.2307692f, 0.0702703f},  {-3.2307692f, 0.0702703f}};
}

Texels texels(const std::vector<BlurTap>& taps, bool centre_on_edge) {
    // In source texels with the output centre at 0: texel centres at whole numbers, or at
    // halves when the centre is on an edge.
    const double shift = centre_on_edge ? 0.5 : 0.0;
    Texels out;
    for (const BlurTap& t : taps) {
        const double p = t.offset + shift;  // from the centre of the texel just left of the output centre
        const double left = std::floor(p);
        const double f = p - left;
        const int key = static_cast<int>(std::lround(2.0 * (left - shift)));
        if (1.0 - f > 1e-12) out[key] += t.weight * (1.0 - f);
        if (f > 1e-12) out[key + 2] += t.weight * f;
    }
    return out;
}

Texels then(const Texels& first, const Texels& second, int spacing) {
    Texels out;
    for (const auto& [a, wa] : second) {
        for (const auto& [b, wb] : first) out[a * spacing + b] += wa * wb;
    }
    return out;
}

std::vector<BlurTap> taps(const Texels& texels) {
    auto weight = [&texels](int key) {
        const auto it = texels.find(key);
        return it == texels.end() ? 0.0 : it->second;
    };
    int last = 0;
    for (const auto& entry : texels) last = std::max(last, std::abs(entry.first));
    std::vector<BlurTap> out;
    // The centre: one texel, or the two either side of an edge (equal, so read halfway).
    const bool on_edge = last % 2 != 0;
    out.push_back({0.0f, static_cast<float>(on_edge ? weight(-1) + weight(1) : weight(0))});
    for (int key = on_edge ? 3 : 2; key <= last; key += 4) {
        const double a = weight(key), b = weight(key + 2);
        if (a + b <= 0.0) continue;
        const float offset = static_cast<float>(key / 2.0 + b / (a + b));
        out.push_back({offset, static_cast<float>(a + b)});
        out.push_back({-offset, static_cast<float>(a + b)});
    }
    return out;
}

}  // namespace blur_taps
