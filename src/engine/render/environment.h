#pragma once

#include <glm/glm.hpp>

#include "engine/render/texture.h"

// How the picture around and over the 3D scene looks: background, ambient light, depth fog and
// the effects after lighting. Colours are sRGB.
struct Environment {
    enum class Background { COLOR, SKY };
    enum class Tonemap { LINEAR, FILMIC };
    enum class GlowBlend { SOFT_LIGHT, ADDITIVE };

    Background background = Background::COLOR;
    glm::vec3 background_color{0.3f, 0.3f, 0.3f};
    // With Background::SKY: an image stretched over the whole screen behind the scene.
    TextureHandle sky;

    glm::vec3 ambient_color{1.0f};
    float ambient_energy = 0.3f;

    bool fog_enabled = false;
    glm::vec3 fog_color{0.5f, 0.6f, 0.7f};
    float fog_begin = 10.0f;  // metres from the camera
    float fog_end = 100.0f;

    Tonemap tonemap = Tonemap::LINEAR;
    float exposure = 1.0f;
    float white = 1.0f;  // the input that maps to full white (filmic)

    bool glow_enabled = false;
    float glow_intensity = 0.8f;
    float glow_strength = 1.0f;
    float glow_bloom = 0.0f;      // share of the whole image that glows, above the threshold or not
    float glow_threshold = 1.0f;  // brightness above which pixels glow
    GlowBlend glow_blend = GlowBlend::SOFT_LIGHT;

    bool adjustment_enabled = false;
    float saturation = 1.0f;
    float contrast = 1.0f;
};

// A 1-wide, `height`-tall sky image: row 0 is `top`, blending toward `horizon` by the smoothstep
// of row / `blend_rows`, so the rows from `blend_rows` down are pure horizon.
Image vertical_gradient(glm::vec3 top, glm::vec3 horizon, int height = 32, int blend_rows = 20);
