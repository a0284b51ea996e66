#pragma once

#include <array>

#include <glm/glm.hpp>

#include "bubble/bubble_seams.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

// Jellies for the bubble game on its own: a round body in the palette colour with two eyes,
// facing -z at yaw 0 like the round engine's racers.
class PlainJellies final : public JellyMaker {
public:
    // The 12 racer colours by palette index (sRGB).
    static const std::array<glm::vec3, 12>& palette();

    Jelly make(Node3D& parent, const JellySpec& spec) override;
    Value random_look(Random& rng) override;

private:
    MeshPtr _mesh(int color);

    std::array<MeshPtr, 12> _meshes;
    MaterialPtr _material;
};
