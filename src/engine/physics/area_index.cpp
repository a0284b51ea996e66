#include "engine/physics/area_index.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btAabbUtil2.h>

#include "engine/physics/physics_local.h"
#include "engine/physics/shape_slot.h"

namespace {

// Boxes longer than this along the axis are tested one by one: they would lengthen the scans of
// every box in their shadow.
constexpr double WIDE = 40.0;  // m

}  // namespace

void AreaIndex::clear() {
    _narrow.clear();
    _keys.clear();
    _reach.clear();
    _wide.clear();
}

bool AreaIndex::add(const std::vector<std::unique_ptr<ShapeSlot>>& slots, Area* area) {
    if (slots.empty()) return false;
    btVector3 lo = slots[0]->box_lo, hi = slots[0]->box_hi;
    for (const auto& s : slots) {
        // Checked one by one: a coordinate that is not finite would vanish from the box around.
        if (!is_finite(s->box_lo) || !is_finite(s->box_hi)) return false;
        lo.setMin(s->box_lo);
        hi.setMax(s->box_hi);
    }
    _narrow.push_back({lo, hi, area});
    return true;
}

void AreaIndex::build() {
    // Along a course the areas spread along its length: the axis where their centres spread most.
    double spread[3] = {0, 0, 0};
    for (int a = 0; a < 3; ++a) {
        double lo = INFINITY, hi = -INFINITY;
        for (const Entry& e : _narrow) {
            const double c = 0.5 * (static_cast<double>(e.lo[a]) + static_cast<double>(e.hi[a]));
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        }
        spread[a] = _narrow.empty() ? 0.0 : hi - lo;
    }
    _axis = spread[1] > spread[0] ? 1 : 0;
    if (spread[2] > spread[_axis]) _axis = 2;
    const int a = _axis;
    auto length = [a](const Entry& e) { return static_cast<double>(e.hi[a]) - static_cast<double>(e.lo[a]); };
    for (const Entry& e : _narrow) {
        if (length(e) > WIDE) _wide.push_back(e);
    }
    std::erase_if(_narrow, [&](const Entry& e) { return length(e) > WIDE; });
    std::stable_sort(_narrow.begin(), _narrow.end(), [a](const Entry& x, const Entry& y) { return x.lo[a] < y.lo[a]; });
    _keys.clear();
    _reach.clear();
    for (const Entry& e : _narrow) {
        _keys.push_back(e.lo[a]);
        _reach.push_back(_reach.empty() ? e.hi[a] : std::max(_reach.back(), e.hi[a]));
    }
}

void AreaIndex::find(const btVector3& lo, const btVector3& hi, std::vector<Area*>& out) const {
    if (!is_finite(lo) || !is_finite(hi)) {
        all(out);
        return;
    }
    for (const Entry& e : _wide) {
        if (TestAabbAgainstAabb2(e.lo, e.hi, lo, hi)) out.push_back(e.area);
    }
    // Back from the last box that starts at or before the far end, while some box at or before
    // it still reaches the near end.
    const float near = lo[_axis];
    size_t i = static_cast<size_t>(std::upper_bound(_keys.begin(), _keys.end(), hi[_axis]) - _keys.begin());
    while (i > 0 && _reach[i - 1] >= near) {
        --i;
        const Entry& e = _narrow[i];
        if (TestAabbAgainstAabb2(e.lo, e.hi, lo, hi)) out.push_back(e.area);
    }
}

void AreaIndex::all(std::vector<Area*>& out) const {
    for (const Entry& e : _narrow) out.push_back(e.area);
    for (const Entry& e : _wide) out.push_back(e.area);
}
