/*
 * Answers ray and box queries over Bullet's dynamic tree with two structures of its own: a
 * four-wide tree of boxes that have seldom moved, and a flat list of those that keep moving.
 * Creating, moving and destroying a proxy goes through the base class as well, so its tree stays
 * complete and takes over whenever the quick walk may not be used. Changes to the fixed set only
 * mark the four-wide tree stale; the next quick query rebuilds it before walking. Both kinds of
 * query share one walk and differ in the test they pass it.
 */
#include "engine/physics/query_broadphase.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <LinearMath/btAabbUtil2.h>

namespace {

constexpr int LANES = 4;
constexpr int MAX_STACK = 128;  // (LANES - 1) a level and one: enough for 2^64 boxes

bool finite(const btDbvtVolume& v) {
    return lanes::finite(_mm_add_ps(lanes::zero_if_finite(v.Mins()), lanes::zero_if_finite(v.Maxs())));
}

}  // namespace

btBroadphaseProxy* QueryBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                             collisionFilterMask, dispatcher);
    Track& track = _tracks[proxy];
    track = {};
    _note_finite(static_cast<btDbvtProxy*>(proxy), track.finite);
    _fixed.push_back(static_cast<btDbvtProxy*>(proxy));
    _stale = true;
    return proxy;
}

void QueryBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    _forget(proxy);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void QueryBroadphase::_forget(btBroadphaseProxy* proxy) {
    auto it = _tracks.find(proxy);
    if (it == _tracks.end()) return;
    auto& list = it->second.mobile ? _mobile : _fixed;
    // A tracked proxy is in exactly one of the two lists, the one its mobile flag names, so the
    // search finds it.
    list.erase(std::find(list.begin(), list.end(), proxy));
    // The four-wide tree still points at this proxy and must not be walked again before a rebuild.
    // The mobile list is read afresh by each walk.
    if (!it->second.mobile) _stale = true;
    if (!it->second.finite) --_not_finite;
    _tracks.erase(it);
}

void QueryBroadphase::_note_finite(btDbvtProxy* proxy, bool& was) {
    // Counts changes of state only, so repeated calls with the same box leave the total right. A
    // proxy without a leaf counts as finite.
    const bool now = !proxy->leaf || finite(proxy->leaf->volume);
    if (now == was) return;
    if (now) {
        --_not_finite;
    } else {
        ++_not_finite;
    }
    was = now;
}

void QueryBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    const btDbvtNode* leaf = proxy->leaf;
    // Copied by value, because the base call may rewrite the leaf in place.
    const btDbvtVolume before = leaf ? leaf->volume : btDbvtVolume{};
    btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    // What counts is the leaf's stored volume, not the box passed in: if it is unchanged, the
    // four-wide tree still holds and no move is counted.
    if (leaf && proxy->leaf == leaf && !NotEqual(before, leaf->volume)) return;
    auto it = _tracks.find(proxy);
    if (it == _tracks.end()) return;
    _note_finite(proxy, it->second.finite);
    if (it->second.mobile) return;
    _stale = true;
    // Bodies are mostly placed once after they join; a box that moves again is tested one by
    // one from then on.
    if (++it->second.moves < 2) return;
    // The first changed volume leaves moves at 1 and the box in the tree; the second brings it
    // here, where it stays until destroyed. The stale mark set above takes it out of the tree.
    it->second.mobile = true;
    _fixed.erase(std::find(_fixed.begin(), _fixed.end(), proxy));
    _mobile.push_back(proxy);
}

// The quick walk meets boxes in its own order, so it serves only queries marked as unordered. The
// leaf count must also equal the tracked proxies, or some box would be out of its reach.
bool QueryBroadphase::_quick() const {
    // Boxes the tree moved to its second set (never, while nothing asks it for pairs) would be
    // missed, and a box that is not finite may sit outside the node boxes that hold it: the
    // tree's own walk then.
    return _enabled && _unordered && _not_finite == 0 && m_sets[1].m_leaves == 0 &&
           static_cast<size_t>(m_sets[0].m_leaves) == _tracks.size();
}

void QueryBroadphase::_rebuild() {
    _stale = false;
    _order = _fixed;
    _nodes.clear();
    if (_order.empty()) return;
    // A node over two or more boxes has at least two children, so there are never more nodes than
    // boxes.
    _nodes.reserve(_order.size());
    _build(0, static_cast<int>(_order.size()));
}

// Sorts _order[first, first + count) into `parts` runs of near equal length, split at median
// centres along the widest spread of centres; ends[i] is where run i ends.
void QueryBroadphase::_split(int first, int count, int parts, int* ends) {
    if (parts == 1) {
        ends[0] = first + count;
        return;
    }
    // Minimum plus maximum is twice the centre; the halving is left out, since only comparisons
    // between these sums matter.
    btVector3 clo = _order[first]->leaf->volume.Mins() + _order[first]->leaf->volume.Maxs(), chi = clo;
    for (int i = first + 1; i < first + count; ++i) {
        const btVector3 c = _order[i]->leaf->volume.Mins() + _order[i]->leaf->volume.Maxs();
        clo.setMin(c);
        chi.setMax(c);
    }
    const int axis = (chi - clo).maxAxis();
    const int left_parts = parts / 2;
    // Ten boxes in 3 parts: 3 go left as one run, and the other 7 split into 3 and 4.
    const int left = count * left_parts / parts;
    std::nth_element(_order.begin() + first, _order.begin() + first + left, _order.begin() + first + count,
                     [axis](const btDbvtProxy* a, const btDbvtProxy* b) {
                         const float ca = a->leaf->volume.Mins()[axis] + a->leaf->volume.Maxs()[axis];
                         const float cb = b->leaf->volume.Mins()[axis] + b->leaf->volume.Maxs()[axis];
                         // Equal centres fall back to the unique id, so the split does not depend
                         // on pointer values.
                         return ca < cb || (ca == cb && a->m_uniqueId < b->m_uniqueId);
                     });
    _split(first, left, left_parts, ends);
    _split(first + left, count - left, parts - left_parts, ends + left_parts);
}

int QueryBroadphase::_build(int first, int count) {
    // Kept as an index, not a reference: the recursive calls below append to the same vector.
    const int index = static_cast<int>(_nodes.size());
    _nodes.push_back({});
    // Runs of at most `room` boxes each, `room` a power of four: the tree stays balanced.
    int room = 1;
    while (room * LANES < count) room *= LANES;
    // For 10 boxes room stops at 4, giving 3 parts. With four boxes or fewer room is 1, and each
    // box gets a lane.
    const int parts = (count + room - 1) / room;
    int ends[LANES];
    _split(first, count, parts, ends);
    int lanes = 0;
    for (int lane = 0, start = first; lane < parts; start = ends[lane++]) {
        lanes |= 1 << lane;
        if (ends[lane] - start == 1) {
            _nodes[index].box.put(lane, _order[start]->leaf->volume);
            // The complement makes box links negative, even for box 0 (-1), so the sign tells them
            // from node links.
            _nodes[index].child[lane] = ~start;
            continue;
        }
        const int child = _build(start, ends[lane] - start);
        _nodes[index].child[lane] = child;
        // The child's lanes put together, exactly.
        const FourBoxes& c = _nodes[static_cast<size_t>(child)].box;
        const int used = _nodes[static_cast<size_t>(child)].lanes;
        for (int side = 0; side < 2; ++side) {
            for (int a = 0; a < 3; ++a) {
                // Lane 0 is filled in every node and can seed the bounds; lanes without a box are
                // skipped, as they would distort them.
                float v = c.v[side][a][0];
                for (int k = 1; k < LANES; ++k) {
                    if (used & (1 << k)) v = side == 0 ? std::min(v, c.v[side][a][k]) : std::max(v, c.v[side][a][k]);
                }
                _nodes[index].box.v[side][a][lane] = v;
            }
        }
    }
    _nodes[index].lanes = lanes;
    return index;
}

// Calls visit for each box that passes the test and lies on the layers asked for. What visit
// returns is ignored, so the walk runs to its end whatever a callback has found.
template <class Test4, class Visit>
void QueryBroadphase::_walk(const Test4& test, Visit&& visit) const {
    // Boxes met are visited in batches, after the tests: the tests keep their registers.
    constexpr int BATCH = 64;
    btDbvtProxy* met[BATCH];
    int count = 0;
    const auto note = [&](btDbvtProxy* p) {
        met[count++] = p;
        if (count == BATCH) [[unlikely]] {
            for (int i = 0; i < count; ++i) visit(met[i]);
            count = 0;
        }
    };
    const uint32_t layers = _layers;
    int stack[MAX_STACK];
    int depth = 0;
    if (!_nodes.empty()) stack[depth++] = 0;
    while (depth > 0) {
        const Node& n = _nodes[static_cast<size_t>(stack[--depth])];
        // Masking with the node's lanes drops hits on empty ones; each round then clears the
        // lowest set bit.
        for (unsigned int hits = static_cast<unsigned int>(test.meets(n.box) & n.lanes); hits != 0; hits &= hits - 1) {
            const int c = n.child[std::countr_zero(hits)];
            if (c >= 0) {
                stack[depth++] = c;
                continue;
            }
            btDbvtProxy* p = _order[static_cast<size_t>(~c)];
            if (static_cast<uint32_t>(p->m_collisionFilterGroup) & layers) note(p);
        }
    }
    // The moving boxes on the layers asked for, four at a time.
    FourBoxes box;
    btDbvtProxy* lane[LANES];
    int used = 0;
    const auto test_lanes = [&] {
        // After a partial group the higher lanes may still hold boxes of the group before: with 2
        // used the mask is 3, keeping lanes 0 and 1.
        const unsigned int hits = static_cast<unsigned int>(test.meets(box)) & ((1u << used) - 1);
        for (unsigned int h = hits; h != 0; h &= h - 1) note(lane[std::countr_zero(h)]);
        used = 0;
    };
    for (btDbvtProxy* p : _mobile) {
        if ((static_cast<uint32_t>(p->m_collisionFilterGroup) & layers) == 0) continue;
        box.put(used, p->leaf->volume);
        lane[used++] = p;
        if (used == LANES) test_lanes();
    }
    if (used > 0) test_lanes();
    // The rest of the last batch: of 70 boxes met, 64 were visited on the way and 6 are left for
    // here.
    for (int i = 0; i < count; ++i) visit(met[i]);
}

void QueryBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    const RayTest4 test(rayFrom, rayCallback, aabbMin, aabbMax);
    if (!_quick() || !test.usable) {
        btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
        return;
    }
    // Rebuilding waits until a quick query needs it, so many changes between two queries cost one
    // rebuild.
    if (_stale) _rebuild();
    _walk(test, [&](btDbvtProxy* p) { rayCallback.process(p); });
}

void QueryBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    const BoxTest4 test(aabbMin, aabbMax);
    if (!_quick() || !test.usable) {
        btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
        return;
    }
    // The tree is shared with rayTest, so whichever query comes first after a change rebuilds it
    // for both.
    if (_stale) _rebuild();
    _walk(test, [&](btDbvtProxy* p) { callback.process(p); });
}
