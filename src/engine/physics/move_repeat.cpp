#include "engine/physics/move_repeat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/moved_boxes.h"

namespace {

// Broadphase tests round: boxes this much apart (plus a share of the coordinates' size) are
// apart for them too.
constexpr float REACH_SLACK = 0.05f;
constexpr float REACH_SLACK_SHARE = 1e-5f;

bool same(const MoveRepeat::Key& a, const MoveRepeat::Key& b) {
    // Bit for bit: -0 and +0 or two NaNs are not the same start.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

const MoveRepeat::Outcome* MoveRepeat::recall(const Key& key, const MovedBoxes& moved,
                                             const btCollisionObject* self) const {
    if (!_kept || !same(key, _key)) return nullptr;
    if (_looked && !moved.clear_since(_mark, _lo, _hi, key.mask, self)) return nullptr;
    return &_outcome;
}

void MoveRepeat::begin() {
    _kept = false;
    _looked = false;
}

void MoveRepeat::look(const btVector3& lo, const btVector3& hi) {
    if (!_looked) {
        _lo = lo;
        _hi = hi;
        _looked = true;
        return;
    }
    _lo.setMin(lo);
    _hi.setMax(hi);
}

void MoveRepeat::keep(const Key& key, const Outcome& outcome, uint64_t mark) {
    _key = key;
    _outcome = outcome;
    _mark = mark;
    _kept = true;
    if (!_looked) return;
    const float size = std::max({std::abs(_lo.x()), std::abs(_lo.y()), std::abs(_lo.z()), std::abs(_hi.x()),
                                 std::abs(_hi.y()), std::abs(_hi.z())});
    const float slack = REACH_SLACK + REACH_SLACK_SHARE * size;
    _lo -= btVector3(slack, slack, slack);
    _hi += btVector3(slack, slack, slack);
    // A move too far out for the slack to cover is not kept.
    if (!std::isfinite(slack)) _kept = false;
}
