#pragma once

// Private to src/engine/physics.

#include <cstdint>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

class MovedBoxes;

// A character's last move, kept so that the same move from the same place in an unchanged
// neighbourhood (a racer at rest on its floor) gives the same outcome without querying again.
// Every query is a function of its inputs and of the bodies it meets, so this is exact.
class MoveRepeat {
public:
    // What the move starts from, compared bit for bit.
    struct Key {
        glm::vec3 velocity;
        glm::vec3 snap;
        glm::vec3 start;  // the node's global position
        float delta;
        uint32_t mask;
        uint32_t crouched;
    };
    struct Outcome {
        glm::vec3 center;
        glm::vec3 velocity;
        glm::vec3 floor_normal;
        bool on_floor;
        bool on_wall;
        bool on_ceiling;
    };

    // The kept outcome when `key` is the kept one and no body on its layers moved near where
    // the kept move looked; null otherwise.
    const Outcome* recall(const Key& key, const MovedBoxes& moved, const btCollisionObject* self) const;

    // Starts a new move: what it looks at is gathered by look().
    void begin();
    // A query of the move tests the broadphase against [lo, hi].
    void look(const btVector3& lo, const btVector3& hi);
    // Keeps the move just made; `mark` is the moved boxes' mark after it.
    void keep(const Key& key, const Outcome& outcome, uint64_t mark);
    // After a recall: the kept move stands up to `mark`.
    void renew(uint64_t mark) { _mark = mark; }
    void forget() { _kept = false; }

private:
    Key _key{};
    Outcome _outcome{};
    btVector3 _lo{0, 0, 0}, _hi{0, 0, 0};
    uint64_t _mark = 0;
    bool _looked = false;
    bool _kept = false;
};
