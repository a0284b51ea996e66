#include "kit/eyes.h"

#include <algorithm>

namespace {

struct EyeRow {
    int count;
    glm::vec3 right_centre;  // the right eye; the left one mirrors it, a lone eye sits on x = 0
    float radius;
};

// By eye value: normal, big, small, sleepy (normal eyes under lids), one eye.
constexpr std::array<EyeRow, 5> EYE_ROWS = {{
    {2, {0.14f, 0.95f, -0.3f}, 0.15f},
    {2, {0.17f, 0.97f, -0.3f}, 0.19f},
    {2, {0.13f, 0.95f, -0.33f}, 0.1f},
    {2, {0.14f, 0.95f, -0.3f}, 0.15f},
    {1, {0.0f, 0.97f, -0.3f}, 0.22f},
}};

}  // namespace

EyeSet Eyes::eyes(const LookDict& l) {
    const int v = std::clamp(l.get(LookKey::EYE), 0, static_cast<int>(EYE_ROWS.size()) - 1);
    const EyeRow& row = EYE_ROWS[static_cast<size_t>(v)];
    EyeSet out;
    out.count = row.count;
    if (row.count == 1) {
        out.spots[0] = {row.right_centre, row.radius};
        return out;
    }
    const glm::vec3 left{-row.right_centre.x, row.right_centre.y, row.right_centre.z};
    out.spots[0] = {left, row.radius};
    out.spots[1] = {row.right_centre, row.radius};
    return out;
}
