#include "engine/physics/moved_boxes.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace {

// Without steps (a tool that only queries) the log is emptied at this size: nothing repeats then.
constexpr size_t MAX_ENTRIES = 1 << 16;

}  // namespace

void MovedBoxes::note(const btCollisionObject& object) {
    // The tree's leaf box, which may be larger than the proxy's: it is what queries test.
    const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
    if (!proxy || !proxy->leaf) return;
    if (_entries.size() >= MAX_ENTRIES) {
        _base += _entries.size();
        _step_mark = _base;
        _entries.clear();
    }
    const btDbvtVolume& v = proxy->leaf->volume;
    _entries.push_back({v.Mins(), v.Maxs(), &object, static_cast<uint32_t>(proxy->m_collisionFilterGroup)});
}

bool MovedBoxes::clear_since(uint64_t since, const btVector3& lo, const btVector3& hi, uint32_t mask,
                             const btCollisionObject* self) const {
    if (since < _base || since > mark()) return false;
    for (size_t i = static_cast<size_t>(since - _base); i < _entries.size(); ++i) {
        const Entry& e = _entries[i];
        if (e.object == self || (e.group & mask) == 0) continue;
        if (TestAabbAgainstAabb2(e.lo, e.hi, lo, hi)) return false;
    }
    return true;
}

void MovedBoxes::new_step() {
    const auto drop = static_cast<std::ptrdiff_t>(_step_mark - _base);
    _entries.erase(_entries.begin(), _entries.begin() + drop);
    _base = _step_mark;
    _step_mark = mark();
}
