#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

class Camera3D;
class DirectionalLight;
class Label3D;
class MeshInstance;
class Node;
class Particles;
struct Environment;
struct Material;

// One mesh to draw this frame: an instance's, or a static batch's (no instance).
struct MeshDraw {
    const MeshInstance* instance = nullptr;
    const MeshPtr* mesh = nullptr;  // lives through the frame
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    Aabb bounds;
    float depth = 0.0f;  // along the view axis, metres
};

// A blended item (transparent mesh, particle emitter or label), drawn far to near.
struct BlendedDraw {
    enum class Kind { MESH, PARTICLES, LABEL };
    Kind kind = Kind::MESH;
    uint32_t index = 0;  // into the list of its kind
    float depth = 0.0f;
};

struct BillboardDraw {
    Node* node = nullptr;  // Particles or Label3D
    glm::mat4 model{1.0f};
};

// What one frame shows, gathered from the scene tree: the camera, environment and sun, the opaque
// meshes sorted by material and mesh, the blended items far to near, and the shadow casters.
struct RenderScene {
    const Camera3D* camera = nullptr;
    glm::mat4 camera_world{1.0f};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 view_proj{1.0f};
    glm::vec3 camera_pos{0.0f};
    glm::vec3 camera_forward{0.0f, 0.0f, -1.0f};

    const Environment* environment = nullptr;
    const DirectionalLight* sun = nullptr;
    glm::vec3 sun_direction{0.0f, -1.0f, 0.0f};
    bool shadows = false;  // the quality allows them and the sun casts them

    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparent;
    std::vector<BillboardDraw> particles;
    std::vector<BillboardDraw> labels;
    std::vector<BlendedDraw> blended;
    std::vector<MeshDraw> casters;  // not culled by the view: shadows fall from outside it

    int objects() const { return static_cast<int>(opaque.size() + blended.size()); }
    void clear();
};
