#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance.h"

class Main;
class Node;
class Racer;

// Hides small decor, small level parts and racer details far from the camera, for drawing in low
// quality. The list is made once and walked an eighth per frame, so the cost stays flat.
class DetailCull {
public:
    static constexpr int PASSES = 8;            // frames to visit the whole list
    static constexpr double RACER_EVERY = 0.15;  // s between passes over the racers' details
    static constexpr double CAMERA_SEARCH_EVERY = 0.5;  // s between searches while no camera is current

    // One listed node: its box centre (own space), the squared distance it shows within, and the
    // render layers it had when listed. The end entry has no node.
    struct Entry {
        NodeRef<MeshInstance> node;
        glm::vec3 center{0.0f};
        float far_sq = 0.0f;
        uint32_t layers = 0;
    };

    // One frame of the round: lists on the first call, then visits the next share and, every
    // RACER_EVERY, the racers' details, measured from the current camera under `main`.
    void frame(Main& main, double delta);

    // The steps, callable on their own.
    void build(Node& root, Node* level);
    void visit(glm::vec3 camera);
    static void racer_details(std::span<Racer* const> racers, glm::vec3 camera);
    // The first current camera in `root`'s subtree, or null.
    static Camera3D* find_camera(Node& root);
    // Whether a mesh node counts as a small part of the level.
    [[nodiscard]] static bool is_small_part(const MeshInstance& mesh);

    bool is_built() const { return _built; }
    const std::vector<Entry>& entries() const { return _entries; }
    size_t next() const { return _next; }

private:
    void _list_small_parts(Node& node);
    Camera3D* _camera_for(Node& root, double delta);

    std::vector<Entry> _entries;
    size_t _next = 0;
    bool _built = false;
    double _racer_wait = 0.0;
    double _search_wait = 0.0;
    NodeRef<Camera3D> _camera;
};
