/*
 * Merges still meshes and keeps track of when a merge stops being valid. Each update marks every
 * item against the frame before, kills batches whose members changed or went missing, then groups
 * the remaining eligible items by kind, shadow casting and cell and builds a batch from each group
 * that is large enough. The link between a mesh and its batch is the mark on the instance, which
 * holds a slot and a generation; it counts only while both match a live batch. Update has to see
 * the whole frame's meshes, since an absent member breaks its batch.
 */
#include "engine/render/static_batches.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <tuple>

#include "engine/render/mesh_instance.h"
#include "engine/render/srgb.h"

namespace {

// Gives each StaticBatches its own id, so a mark left on an instance by another one is recognised
// and reset. Atomic, so objects made on different threads still get different ids.
std::atomic<uint64_t> next_owner{1};

// A cell index stays in range however far or broken a position is.
constexpr float CELL_LIMIT = 1e6f;

// A single broken matrix would spoil the mesh and bounds shared by a whole batch, so update keeps
// such items loose.
bool finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(m[c][r])) return false;
        }
    }
    return true;
}

// Materials that draw alike but for their colour, which merging moves into the vertices.
bool same_kind(const Material& a, const Material& b) {
    // A new field must be compared here too.
    static_assert(sizeof(Material) == 88);
    // Albedo and use_vertex_color are left out on purpose: baked moves both into the vertices.
    return a.shading == b.shading && a.roughness == b.roughness && a.metallic == b.metallic &&
           a.specular == b.specular && a.rim == b.rim && a.rim_amount == b.rim_amount && a.rim_tint == b.rim_tint &&
           a.transparent == b.transparent && a.two_sided == b.two_sided && a.casts_shadow == b.casts_shadow &&
           a.texture == b.texture && a.triplanar == b.triplanar && a.triplanar_scale == b.triplanar_scale &&
           a.triplanar_sharpness == b.triplanar_sharpness && a.no_depth_test == b.no_depth_test;
}

// Inverse of srgb_to_linear; the branches meet at the same point, as 0.0031308 * 12.92 is about
// 0.04045.
float linear_to_srgb(float v) { return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f; }

// The vertex colour that, drawn with a white material, gives what `c` gave with `m`: the shader
// multiplies the two in linear light.
glm::vec4 baked(glm::vec4 c, const Material& m) {
    // A material that ignores vertex colours must not pick them up once merged, so white stands in
    // for them.
    const glm::vec4 v = m.use_vertex_color ? c : glm::vec4(1.0f);
    glm::vec4 out(0.0f, 0.0f, 0.0f, m.albedo.a * v.a);
    for (int i = 0; i < 3; ++i) {
        // Multiplying the sRGB values directly would be too bright: 0.5 by 0.5 is 0.214 * 0.214 =
        // 0.046 in linear light, which is about 0.237 in sRGB, not 0.25. Alpha is not a colour and
        // is multiplied as it is.
        out[i] = linear_to_srgb(srgb_to_linear(m.albedo[i]) * srgb_to_linear(std::max(v[i], 0.0f)));
    }
    return out;
}

bool mergeable(const Material& m, bool surface_detail) {
    return !m.transparent && !m.no_depth_test && !(surface_detail && m.triplanar.is_valid());
}

glm::ivec3 cell_of(const Aabb& box) {
    // Floor rather than truncation keeps cells even across zero: a centre at x = -10 falls in cell
    // -1, one at 10 in cell 0. The clamp comes before the cast, as an out-of-range float has no
    // defined int value.
    const glm::vec3 c = glm::floor(box.center() / StaticBatches::CELL);
    return glm::ivec3(glm::clamp(c, glm::vec3(-CELL_LIMIT), glm::vec3(CELL_LIMIT)));
}


}  // namespace

StaticBatches::StaticBatches() : _id(next_owner++) {}

// Freed slots stay in the vector, so its size would count too many.
size_t StaticBatches::live_count() const {
    return static_cast<size_t>(std::count_if(_batches.begin(), _batches.end(), [](const Batch& b) { return b.mesh; }));
}

void StaticBatches::clear() {
    for (Batch& b : _batches) {
        // Skipping dead slots matters: killing one again would put it on the free list twice and
        // hand it to two batches.
        if (b.mesh) _kill(b);
    }
}

void StaticBatches::_kill(Batch& b) {
    b.mesh.reset();
    b.material.reset();
    b.members = 0;
    ++b.generation;  // marks still naming the slot no longer match
    _free.push_back(static_cast<int>(&b - _batches.data()));
}

// Compares the instance with what its mark recorded last frame, then overwrites the record.
// Returns true only if the item is still drawn by a live batch.
bool StaticBatches::_mark(const Item& item) {
    const MeshInstance& inst = *item.instance;
    MeshInstance::BatchMark& k = inst.batch_mark();
    if (k.owner != _id) {
        k = {};
        k.owner = _id;
    }
    const uint64_t stamp = inst.global_stamp();
    // A mark not written in the previous frame counts as a change, so a mesh that was hidden
    // starts its count again.
    const bool same = k.frame + 1 == _frame && k.stamp == stamp && k.mesh == inst.mesh().get() &&
                      k.material == inst.material().get() && k.layers == inst.layers() &&
                      k.visibility_range == inst.visibility_range() && k.casts_shadow == inst.casts_shadow();
    k.frame = _frame;
    k.stamp = stamp;
    k.mesh = inst.mesh().get();
    k.material = inst.material().get();
    k.layers = inst.layers();
    k.visibility_range = inst.visibility_range();
    k.casts_shadow = inst.casts_shadow();
    k.still = same ? std::min(k.still + 1, STILL_FRAMES) : 0;
    if (k.batch < 0) return false;
    const auto slot = static_cast<size_t>(k.batch);
    // The slot was freed or reused since. The mesh did nothing wrong itself, so it is not made
    // restless and may merge again.
    if (slot >= _batches.size() || !_batches[slot].mesh || _batches[slot].generation != k.generation) {
        k.batch = -1;
        return false;
    }
    Batch& b = _batches[slot];
    // Catches a material edited in place: the pointer is the same, but its fields no longer match
    // the batch's own copy.
    if (!same || !same_kind(*inst.material(), *b.material)) {
        b.broken = true;
        // Nothing clears this while the mark keeps its owner, so a mesh that moves now and then
        // does not force a rebuild each time.
        k.restless = true;
        k.batch = -1;
        return false;
    }
    ++b.seen;
    return true;
}

bool StaticBatches::_eligible(const MeshInstance& inst, bool surface_detail) const {
    const MeshInstance::BatchMark& k = inst.batch_mark();
    // Reads the still count, so _mark must have run for this frame. A mesh with a visibility range
    // stays loose because a batch cannot hide one member by distance.
    return k.still >= STILL_FRAMES && !k.restless && inst.layers() != 0 && inst.mesh() && !inst.mesh()->is_empty() &&
           inst.material() && inst.visibility_range() <= 0.0f && mergeable(*inst.material(), surface_detail);
}

void StaticBatches::_check_batches(bool surface_detail) {
    for (Batch& b : _batches) {
        if (!b.mesh) continue;
        // A member gone, hidden or changed, recoloured, or the material turned see-through.
        if (b.broken || b.seen != b.members || !mergeable(*b.material, surface_detail) || !_tints_hold(b)) _kill(b);
    }
}

// Appends to loose without emptying it, so the caller passes it empty.
void StaticBatches::update(std::span<const Item> items, bool surface_detail, std::vector<uint32_t>& loose) {
    ++_frame;
    for (Batch& b : _batches) {
        b.seen = 0;
        b.broken = false;
    }
    // All items are marked before any batch is judged, since seen is complete only then.
    for (const Item& item : items) _mark(item);
    _check_batches(surface_detail);

    _pending.clear();
    _kinds.clear();
    _kind_index.clear();
    for (uint32_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        MeshInstance::BatchMark& k = item.instance->batch_mark();
        if (k.batch >= 0) {
            const Batch& b = _batches[static_cast<size_t>(k.batch)];
            if (b.mesh && b.generation == k.generation) continue;  // drawn by its batch
            // The batch died in this update. The other members keep their still count, so they can
            // merge again right below, in the same frame.
            k.batch = -1;
        }
        if (_eligible(*item.instance, surface_detail) && finite(item.world)) {
            const Aabb box = item.instance->mesh()->bounds().transformed(item.world);
            _pending.push_back({_kind_of(item.instance->material().get()), item.instance->casts_shadow(), cell_of(box), i});
        } else {
            loose.push_back(i);
        }
    }
    auto key = [](const Pending& p) { return std::make_tuple(p.kind, p.casts, p.cell.x, p.cell.y, p.cell.z); };
    // Sorting puts equal keys side by side for the loop below, and the index settles ties so
    // members keep the order of the items. Live batches take no newcomers; those can only merge
    // with each other.
    std::sort(_pending.begin(), _pending.end(), [&key](const Pending& a, const Pending& b) {
        const auto ka = key(a), kb = key(b);
        return ka != kb ? ka < kb : a.index < b.index;
    });
    for (size_t from = 0; from < _pending.size();) {
        size_t to = from + 1;
        while (to < _pending.size() && key(_pending[to]) == key(_pending[from])) ++to;
        const std::span<const Pending> group(_pending.data() + from, to - from);
        if (group.size() >= MIN_MEMBERS) {
            _build(items, group);
        } else {
            // A lone mesh is drawn singly this frame but stays eligible, so it is tried again on
            // the next one.
            for (const Pending& p : group) loose.push_back(p.index);
        }
        from = to;
    }
    // The walk's order, as without batches.
    std::sort(loose.begin(), loose.end());
}

// Every member was met this frame with its material, so the pointers are alive.
bool StaticBatches::_tints_hold(const Batch& b) {
    // Colour edits show up only here, because same_kind ignores them and _mark compares just the
    // pointer.
    return std::all_of(b.tints.begin(), b.tints.end(), [](const Tint& t) {
        return t.material->albedo == t.albedo && t.material->use_vertex_color == t.vertex_color;
    });
}

int StaticBatches::_kind_of(const Material* m) {
    // Remembers the answer per pointer, so the slower field comparison runs once for each
    // material; the 0 is a placeholder replaced below.
    auto [it, inserted] = _kind_index.try_emplace(m, 0);
    if (!inserted) return it->second;
    const auto found = std::find_if(_kinds.begin(), _kinds.end(), [m](const Material* l) { return same_kind(*l, *m); });
    if (found == _kinds.end()) {
        it->second = static_cast<int>(_kinds.size());
        _kinds.push_back(m);
    } else {
        it->second = static_cast<int>(found - _kinds.begin());
    }
    return it->second;
}

void StaticBatches::_build(std::span<const Item> items, std::span<const Pending> group) {
    _members.clear();
    for (const Pending& p : group) _members.push_back(items[p.index]);
    int slot = -1;
    if (!_free.empty()) {
        // A reused slot keeps the generation _kill raised, so marks from its former batch still
        // fail to match.
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<int>(_batches.size());
        _batches.emplace_back();
    }
    // Taken only after emplace_back, which may move the slots.
    Batch& b = _batches[static_cast<size_t>(slot)];
    b.mesh = std::make_shared<const Mesh>(merged(_members));
    // Its own white copy: the colours are in the vertices.
    b.material = _members.front().instance->material()->unique_copy();
    b.material->albedo = glm::vec4(1.0f);
    b.material->use_vertex_color = true;
    b.tints.clear();
    for (const Item& item : _members) {
        const Material* m = item.instance->material().get();
        // Each distinct material is recorded once, so the check in later frames depends on the
        // number of materials, not of members.
        if (std::none_of(b.tints.begin(), b.tints.end(), [m](const Tint& t) { return t.material == m; })) {
            b.tints.push_back({m, m->albedo, m->use_vertex_color});
        }
    }
    b.bounds = b.mesh->bounds();
    // Shadow casting is part of the group's key, so the first member speaks for all.
    b.casts_shadow = group.front().casts;
    b.members = static_cast<int>(_members.size());
    b.seen = b.members;
    b.broken = false;
    for (const Item& item : _members) {
        MeshInstance::BatchMark& k = item.instance->batch_mark();
        k.batch = slot;
        k.generation = b.generation;
    }
}

// Every item needs a mesh and a material; _eligible sees to that for update, other callers must do
// so themselves.
Mesh StaticBatches::merged(std::span<const Item> items) {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    for (const Item& item : items) {
        const Mesh& mesh = *item.instance->mesh();
        const Material& material = *item.instance->material();
        // The inverse transpose keeps normals upright under uneven scale: with x scaled by 2, a
        // normal (1, 1, 0) becomes (0.5, 1, 0).
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.world)));
        // Shifts the mesh's indices past the vertices already there: after a first mesh of 4
        // vertices, index 0 of the second becomes 4.
        const auto base = static_cast<uint32_t>(vertices.size());
        for (Vertex v : mesh.vertices()) {
            v.position = glm::vec3(item.world * glm::vec4(v.position, 1.0f));
            // As the vertex shader turns it; the fragment shader normalises.
            v.normal = normal * v.normal;
            v.color = baked(v.color, material);
            vertices.push_back(v);
        }
        for (uint32_t i : mesh.indices()) indices.push_back(base + i);
    }
    return Mesh(std::move(vertices), std::move(indices));
}
