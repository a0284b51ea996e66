/*
 * Builds unit meshes, discs and colour materials on first demand and returns the same shared
 * object for each later request with the same key. The constructor makes the three unit meshes at
 * once, and store adds other meshes to the same name map, which fetch only reads. The static
 * helpers use the cache they are given, or build a new mesh on each call when it is null.
 */
#include "kit/mesh_cache.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/primitive_meshes.h"
#include "kit/props.h"

namespace {

constexpr int UNIT_SEGMENTS = 10;
constexpr int UNIT_RINGS = 6;
constexpr int DISC_MIN_SEGS = 3;
constexpr int DISC_MAX_SEGS = 64;

// Any name other than the sphere's and the cylinder's gives the cube, so a new unit mesh needs its
// own branch here.
MeshPtr build_unit(std::string_view name) {
    Props p(Props::Options{.single = true});
    const glm::vec4 white(1.0f);
    if (name == MeshCache::SPHERE) {
        p.sphere(glm::vec3(0.0f), 1.0f, white, UNIT_SEGMENTS, UNIT_RINGS);
    } else if (name == MeshCache::CYLINDER) {
        // The position is the centre of the cylinder's base, so starting at y -1 with height 2
        // centres it on the origin.
        p.cyl(glm::vec3(0.0f, -1.0f, 0.0f), 1.0f, 1.0f, 2.0f, white, UNIT_SEGMENTS);
    } else {
        p.box(glm::vec3(0.0f), glm::vec3(1.0f), white);
    }
    return p.mesh();
}

MeshPtr build_disc(int segs) { return std::make_shared<const Mesh>(PrimitiveMeshes::cylinder(0.5f, 0.5f, 1.0f, segs)); }

int disc_segs(int segs) { return std::clamp(segs, DISC_MIN_SEGS, DISC_MAX_SEGS); }

}  // namespace

MeshCache::MeshCache(EnhanceMaterial enhance_material) : _enhance(std::move(enhance_material)) {
    // Made up front so `fetch` finds them under their names too.
    for (const std::string_view name : {SPHERE, CYLINDER, CUBE}) _unit(name);
}

MeshPtr MeshCache::_unit(std::string_view name) {
    // The map's transparent comparison lets a string_view be looked up directly; a std::string is
    // made only when an entry is added.
    auto it = _meshes.find(name);
    if (it == _meshes.end()) it = _meshes.emplace(std::string(name), build_unit(name)).first;
    return it->second;
}

MeshPtr MeshCache::sphere() { return _unit(SPHERE); }

MeshPtr MeshCache::cylinder() { return _unit(CYLINDER); }

MeshPtr MeshCache::cube() { return _unit(CUBE); }

MeshPtr MeshCache::disc(int segs) {
    // The clamped count is the key, so requests for 64 and 100 sides share one disc, as do 2 and
    // 3.
    const int n = disc_segs(segs);
    auto it = _discs.find(n);
    if (it == _discs.end()) it = _discs.emplace(n, build_disc(n)).first;
    return it->second;
}

MeshPtr MeshCache::sphere_of(MeshCache* cache) { return cache ? cache->sphere() : build_unit(SPHERE); }

MeshPtr MeshCache::cube_of(MeshCache* cache) { return cache ? cache->cube() : build_unit(CUBE); }

MeshPtr MeshCache::disc_of(MeshCache* cache, int segs) {
    return cache ? cache->disc(segs) : build_disc(disc_segs(segs));
}

MaterialPtr MeshCache::mat(glm::vec4 c, bool unshaded) {
    // A NaN channel would break the map's ordering; such a colour is drawn black anyway.
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(c[i])) c[i] = 0.0f;
    }
    // Channels are compared exactly, so 0.5 and 0.501 make two materials. The shading flag is part
    // of the key because it is written into the material.
    const MatKey key{{c.r, c.g, c.b, c.a}, unshaded};
    auto it = _mats.find(key);
    if (it != _mats.end()) return it->second;
    auto m = std::make_shared<Material>();
    m->albedo = c;
    m->use_vertex_color = false;
    m->shading = unshaded ? Material::Shading::UNSHADED : Material::Shading::LIT;
    // Runs before the material is stored, and cache hits return earlier, so each material is
    // enhanced once. The test is needed because calling an empty std::function throws.
    if (_enhance) _enhance(*m);
    _mats.emplace(key, m);
    return m;
}

MeshPtr MeshCache::fetch(std::string_view key) const {
    const auto it = _meshes.find(key);
    return it == _meshes.end() ? nullptr : it->second;
}

bool MeshCache::store(std::string_view key, MeshPtr mesh) {
    // sphere, cylinder and cube return whatever lies under these names, so replacing one would
    // change the shape for every later user.
    if (key == SPHERE || key == CYLINDER || key == CUBE) {
        // A string_view need not end in a null character, hence the explicit length in the format.
        zlog::warn("meshes", strf("refused to store over the shared unit mesh \"%.*s\"",
                                  static_cast<int>(key.size()), key.data()));
        return false;
    }
    if (!mesh) return false;
    // Users who already hold the previous mesh keep it; only later fetches see the new one.
    _meshes.insert_or_assign(std::string(key), std::move(mesh));
    return true;
}
