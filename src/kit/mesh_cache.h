#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

// Shared unit meshes and one shared material per colour for pieces placed many times. The app owns
// one for the whole run and hands it to each round by pointer; nothing in it is ever dropped. There
// is no process-wide fallback: a user handed none makes its meshes for itself (the `*_of` helpers).
class MeshCache {
public:
    // Applied once to each shared material when it is made (the quality service's enhancement).
    using EnhanceMaterial = std::function<void(Material&)>;

    static constexpr std::string_view SPHERE = "sphere";
    static constexpr std::string_view CYLINDER = "cyl";
    static constexpr std::string_view CUBE = "cube";

    explicit MeshCache(EnhanceMaterial enhance_material = {});
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Radius 1 (height 2), 10 segments, 6 rings.
    MeshPtr sphere();
    // Radius 1 at both ends, height 2, centred on the origin, 10 segments.
    MeshPtr cylinder();
    // Edge 1, centred on the origin.
    MeshPtr cube();
    // Radius 0.5, height 1, centred on the origin, `segs` sides (3 to 64): what level discs scale.
    MeshPtr disc(int segs);

    // The mesh from `cache`, or without one a mesh made for this caller alone.
    [[nodiscard]] static MeshPtr sphere_of(MeshCache* cache);
    [[nodiscard]] static MeshPtr cube_of(MeshCache* cache);
    [[nodiscard]] static MeshPtr disc_of(MeshCache* cache, int segs);

    // The shared material of colour `c`; every user of the same pair gets the same one and must
    // not change it.
    MaterialPtr mat(glm::vec4 c, bool unshaded = false);

    // Null for a key never stored.
    MeshPtr fetch(std::string_view key) const;
    // Replaces what was under `key`. The three unit names and null meshes are refused.
    [[nodiscard]] bool store(std::string_view key, MeshPtr mesh);

    size_t material_count() const { return _mats.size(); }
    size_t disc_count() const { return _discs.size(); }

private:
    using MatKey = std::pair<std::array<float, 4>, bool>;

    MeshPtr _unit(std::string_view name);

    EnhanceMaterial _enhance;
    std::map<std::string, MeshPtr, std::less<>> _meshes;
    std::map<MatKey, MaterialPtr> _mats;
    std::map<int, MeshPtr> _discs;  // by side count
};
