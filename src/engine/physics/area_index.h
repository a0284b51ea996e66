#pragma once

// Private to src/engine/physics.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <LinearMath/btVector3.h>

class Area;
struct ShapeSlot;

// The boxes of still areas that share one mask, sorted along the axis where they spread most:
// the areas whose box meets a given box (in the library's test: touching counts) are found by a
// search and a short scan instead of a test of every area.
class AreaIndex {
public:
    explicit AreaIndex(uint32_t mask) : _mask(mask) {}

    uint32_t mask() const { return _mask; }
    size_t size() const { return _narrow.size() + _wide.size(); }
    void clear();
    // The box around the area's slots as they stand. Refused (false) when there are none or one
    // has a coordinate that is not finite: such a box meets every other in the library's test,
    // and no order holds it.
    bool add(const std::vector<std::unique_ptr<ShapeSlot>>& slots, Area* area);
    // After the last add, before the first find.
    void build();

    // Appends each area whose box meets the box from lo to hi (for a box that is not finite:
    // every area). An area may come more than once over several calls, never twice in one.
    void find(const btVector3& lo, const btVector3& hi, std::vector<Area*>& out) const;
    void all(std::vector<Area*>& out) const;

private:
    struct Entry {
        btVector3 lo, hi;
        Area* area;
    };

    uint32_t _mask;
    int _axis = 0;
    std::vector<Entry> _narrow;  // by their low end along the axis
    std::vector<float> _keys;    // those low ends, for the search
    std::vector<float> _reach;   // the highest high end of the boxes up to each
    std::vector<Entry> _wide;    // long along the axis: tested one by one
};
