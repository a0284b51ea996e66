#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

// How a surface is drawn. Shared by many instances through shared_ptr; a caller that changes the
// colour or alpha at run time makes its own copy (`unique_copy`) so shared ones stay untouched.
struct Material {
    enum class Shading { LIT, UNSHADED };

    Shading shading = Shading::LIT;
    glm::vec4 albedo{1.0f};         // multiplies the vertex colour; sRGB; channels may exceed 1 unshaded
    bool use_vertex_color = true;
    float roughness = 1.0f;
    float metallic = 0.0f;
    float specular = 0.5f;
    bool rim = false;
    float rim_amount = 0.0f;
    float rim_tint = 0.5f;
    bool transparent = false;       // alpha blended, sorted back to front, no depth write
    bool two_sided = false;
    bool casts_shadow = true;
    // A texture by the mesh's texture coordinates (quads); multiplies the colour. None when invalid.
    TextureHandle texture;
    // A texture projected in object space along the three axes; none when invalid.
    TextureHandle triplanar;
    float triplanar_scale = 1.0f;       // repeats per metre
    float triplanar_sharpness = 3.0f;   // how sharply the three projections part at the edges
    // Drawn without depth test (on top), for a few overlay effects.
    bool no_depth_test = false;

    std::shared_ptr<Material> unique_copy() const { return std::make_shared<Material>(*this); }
};

using MaterialPtr = std::shared_ptr<Material>;
