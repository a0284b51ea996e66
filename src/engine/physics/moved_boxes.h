#pragma once

// Private to src/engine/physics.

#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

// Where the broadphase boxes of bodies were and went lately. A character repeats its last move
// without querying only when nothing on its layers was, or now is, near where that move looked:
// every other box is where it was, and the queries meet the same bodies in the same order.
class MovedBoxes {
public:
    // The box the broadphase holds for `object` now, with its layer group; call it before and
    // after the box or the group changes, and when the object joins or leaves.
    void note(const btCollisionObject& object);
    // A place in the log: later notes are the changes since.
    uint64_t mark() const { return _base + _entries.size(); }
    // Whether the log holds every change since `since` and none of them on `mask`'s layers,
    // `self` excepted, meets the box [lo, hi].
    bool clear_since(uint64_t since, const btVector3& lo, const btVector3& hi, uint32_t mask,
                     const btCollisionObject* self) const;
    // Once a step: forgets what came before the previous step.
    void new_step();

    size_t size() const { return _entries.size(); }

private:
    struct Entry {
        btVector3 lo, hi;
        const btCollisionObject* object;
        uint32_t group;
    };
    std::vector<Entry> _entries;
    uint64_t _base = 0;       // changes dropped from the front
    uint64_t _step_mark = 0;  // mark() at the last new_step()
};
