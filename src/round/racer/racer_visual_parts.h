#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/texture.h"

class Clock;
class LabelGlyphs;
class MeshCache;

// One googly pupil: its rest point in the form's frame, its offset from there and its speed.
struct Pupil {
    NodeRef<MeshInstance> node;
    glm::vec3 base{0.0f};
    glm::vec2 off{0.0f};
    glm::vec2 vel{0.0f};
    float radius = 0.0f;
};

// What the round (or a display figure's owner) hands the appearance.
struct RacerVisualOptions {
    MeshCache* meshes = nullptr;   // shared unit meshes; null: each part makes its own
    const Clock* clock = nullptr;  // monotonic time for the marker bob, flames and dizzy eyes
    bool dedicated = false;        // a room server builds and runs nothing
    bool googly_eyes = true;       // the profile switch
    bool hq = false;               // high graphics quality
    std::shared_ptr<LabelGlyphs> glyphs;  // null: no 3D text on this platform, so no name tag
    // Makes the shadow and dust textures when there is no round to share its own.
    std::function<TextureHandle(const Image&)> make_texture;
    uint64_t seed = 0;  // blink timing, mixed with the racer's seat; never the game's generator
};
