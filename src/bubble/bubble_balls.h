#pragma once

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "bubble/bubble_tuning.h"
#include "bubble/hex_grid.h"
#include "engine/core/node_ref.h"
#include "engine/render/material.h"

class BallMeshes;
class BubbleGame;
class MeshInstance;
class Node3D;
class Random;

// The ball nodes of the bubble scene: the board's balls by cell, the loaded and next balls, the
// ball in flight, the falling and bursting balls, and the aim guide's dots, with their per-frame
// easing. It follows what the rules tell it; it never changes the game.
class BubbleBalls {
public:
    static constexpr int DOTS = 26;

    BubbleBalls(Node3D& scene, BallMeshes& meshes, bool hq);

    const MaterialPtr& ball_material() const { return _ball_mat; }
    const MaterialPtr& crystal_material() const { return _crystal_mat; }
    // A new ball node in the scene; the caller places it.
    MeshInstance* ball_node(BallKind kind, int col);

    void put(const BubbleGame& game, Cell k, BallKind kind, int col, std::optional<glm::vec3> from);
    void squash(Cell k);
    // Into the bursting list, `order` ripples its start.
    void pop(Cell k, int order);
    // Into the falling list with a velocity from the global generator.
    void fall(Cell k, Random& global);
    void free_ball(Cell k);
    void clear();
    void shift_down();
    size_t board_nodes() const { return _nodes.size(); }
    size_t falling() const { return _falling.size(); }
    size_t popping() const { return _popping.size(); }

    void refresh_loaded(const BubbleGame& game);
    void swapped();
    void launch();
    void move_shot(glm::vec3 pos);
    void end_shot();
    bool has_loaded() const;

    // The aim guide along the path the shot would take, or hidden.
    void update_dots(const BubbleGame& game);
    int shown_dots() const;
    static float dot_scale(int i) { return 0.07f + 0.06f * (1.0f - static_cast<float>(i) / DOTS); }

    // Balls ease into their cells; falling ones tumble, bursting ones swell; `t` is running time.
    void animate(const BubbleGame& game, float delta, float t);

private:
    using Key = std::pair<int, int>;
    static Key _key(Cell k) { return {k.r, k.c}; }
    MeshInstance* _take(Cell k);

    NodeRef<Node3D> _scene;
    BallMeshes& _meshes;
    MaterialPtr _ball_mat;
    MaterialPtr _crystal_mat;
    MaterialPtr _dot_mat;
    std::map<Key, NodeRef<MeshInstance>> _nodes;
    NodeRef<MeshInstance> _cur;
    NodeRef<MeshInstance> _next;
    NodeRef<MeshInstance> _flying;
    struct Falling {
        NodeRef<MeshInstance> node;
        glm::vec3 vel{0.0f};
    };
    struct Popping {
        NodeRef<MeshInstance> node;
        float t = 0.0f;
        float delay = 0.0f;
    };
    std::vector<Falling> _falling;
    std::vector<Popping> _popping;
    std::array<NodeRef<MeshInstance>, DOTS> _dots;
};
