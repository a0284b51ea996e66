#pragma once

#include <span>

#include "levels/courses/team/coop_zone.h"

class Brain;
class Plate;

// What the co-op workshop tells its bot: the co-op zones in course order, and who has taken
// which plate. Claims only divide the work between bots; the course decides nothing from them.
class CoopCourse {
public:
    virtual ~CoopCourse() = default;
    [[nodiscard]] virtual std::span<const CoopZone> coop_zones() const = 0;
    // The brain holding `p`, or null; compared, never called.
    [[nodiscard]] virtual const Brain* claimer(const Plate& p) const = 0;
    // `b` takes `p`, replacing any earlier holder.
    virtual void claim(const Plate& p, const Brain& b) = 0;
    // Frees `p` only when `b` holds it.
    virtual void release(const Plate& p, const Brain& b) = 0;
};
