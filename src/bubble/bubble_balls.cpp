/*
 * Keeps the scene nodes that show the balls and moves each one through separate containers as its
 * role changes. Board balls sit in a map by cell; popping or falling takes a node out of the map
 * and into a list that animate empties as each effect ends. A loaded ball goes from _cur to
 * _flying at launch, and refresh_loaded then has to supply the next one. Calls that change the
 * board mostly set a starting pose or a new key, and animate eases the nodes to rest frame by
 * frame.
 */
#include "bubble/bubble_balls.h"

#include <algorithm>
#include <cmath>

#include "bubble/ball_meshes.h"
#include "bubble/bubble_game.h"
#include "engine/core/random.h"
#include "engine/render/mesh_instance.h"

namespace {

// Moves `value` by the share min(1, rate * delta) of its way to `target`.
template <class T>
T ease(T value, T target, float rate, float delta) {
    // The cap prevents overshoot on long frames: at rate 14 a 0.1 s frame would give a share of
    // 1.4, but the value stops exactly on its target.
    return value + (target - value) * std::min(1.0f, rate * delta);
}

constexpr float DOT_FIRST = 0.35f;
constexpr float DOT_GAP = 0.6f;
constexpr float POP_TIME = 0.14f;
// Each step of the order starts 0.025 s later, so a ball with order 4 begins to swell at 0.1 s and
// is gone at about 0.24 s.
constexpr float POP_DELAY = 0.025f;
constexpr float FALL_GRAVITY = 26.0f;
constexpr float FALL_OUT_Y = -1.5f;

}  // namespace

BubbleBalls::BubbleBalls(Node3D& scene, BallMeshes& meshes, bool hq) : _scene(&scene), _meshes(meshes) {
    _ball_mat = std::make_shared<Material>();
    _ball_mat->use_vertex_color = true;
    _ball_mat->roughness = 0.18f;
    _ball_mat->specular = 0.9f;
    if (hq) {
        _ball_mat->rim = true;
        _ball_mat->rim_amount = 0.35f;
        _ball_mat->rim_tint = 0.6f;
    }
    // The copy is taken after the high quality settings so that crystal balls inherit the rim
    // light too; later changes to _ball_mat would have to be repeated here.
    _crystal_mat = _ball_mat->unique_copy();
    _crystal_mat->transparent = true;
    _crystal_mat->albedo = {1.0f, 1.0f, 1.0f, 0.72f};

    _dot_mat = std::make_shared<Material>();
    _dot_mat->shading = Material::Shading::UNSHADED;
    _dot_mat->casts_shadow = false;
    // The guide's dots are created once and reused: update_dots only moves, shows and hides them.
    for (auto& dot : _dots) {
        auto* d = scene.make_child<MeshInstance>(_meshes.unit_sphere(), _dot_mat, "dot");
        d->set_scale(glm::vec3(0.1f));
        d->set_casts_shadow(false);
        d->hide();
        dot = NodeRef<MeshInstance>(d);
    }
}

MeshInstance* BubbleBalls::ball_node(BallKind kind, int col) {
    Node3D* scene = _scene.get();
    if (!scene) return nullptr;
    return scene->make_child<MeshInstance>(_meshes.mesh(kind, col), kind == K_CRYSTAL ? _crystal_mat : _ball_mat, "ball");
}

// Removes the cell's entry and hands its node to the caller, who must free it or put it in another
// list. The entry goes even if the node no longer exists, in which case the result is null, as for
// an empty cell.
MeshInstance* BubbleBalls::_take(Cell k) {
    const auto it = _nodes.find(_key(k));
    if (it == _nodes.end()) return nullptr;
    MeshInstance* node = it->second.get();
    _nodes.erase(it);
    return node;
}

// Replaces whatever ball the cell had. With `from` the node starts there, for example where a shot
// ended, and animate slides it into the cell; without it the node starts in place.
void BubbleBalls::put(const BubbleGame& game, Cell k, BallKind kind, int col, std::optional<glm::vec3> from) {
    if (MeshInstance* old = _take(k)) old->queue_free();
    MeshInstance* node = ball_node(kind, col);
    if (!node) return;
    node->set_position(from ? *from : game.board.geo.cell_pos(k));
    _nodes[_key(k)] = NodeRef<MeshInstance>(node);
}

void BubbleBalls::squash(Cell k) {
    const auto it = _nodes.find(_key(k));
    if (it == _nodes.end()) return;
    if (MeshInstance* node = it->second.get()) node->set_scale({1.15f, 0.85f, 1.15f});
}

// The node leaves the map at once, so the cell can take a new ball while the old one is still
// swelling.
void BubbleBalls::pop(Cell k, int order) {
    if (MeshInstance* node = _take(k)) _popping.push_back({NodeRef<MeshInstance>(node), 0.0f, POP_DELAY * order});
}

void BubbleBalls::fall(Cell k, Random& global) {
    MeshInstance* node = _take(k);
    if (!node) return;
    const glm::vec3 vel{static_cast<float>(global.randf_range(-2.0, 2.0)), static_cast<float>(global.randf_range(1.0, 4.0)),
                        static_cast<float>(global.randf_range(1.5, 4.0))};
    _falling.push_back({NodeRef<MeshInstance>(node), vel});
}

void BubbleBalls::free_ball(Cell k) {
    if (MeshInstance* node = _take(k)) node->queue_free();
}

// Bursting balls are not touched here; animate frees them as their time runs out.
void BubbleBalls::clear() {
    for (auto& [key, ref] : _nodes) {
        if (MeshInstance* node = ref.get()) node->queue_free();
    }
    _nodes.clear();
    for (Falling& f : _falling) {
        if (MeshInstance* node = f.node.get()) node->queue_free();
    }
    _falling.clear();
}

// Only the keys change, so row 2, column 5 becomes row 3, column 5, and animate then slides each
// node to its new place. A second map is needed because map keys are const, and a row moved in
// place could collide with the row below it.
void BubbleBalls::shift_down() {
    std::map<Key, NodeRef<MeshInstance>> moved;
    for (auto& [key, ref] : _nodes) moved[{key.first + 1, key.second}] = ref;
    _nodes = std::move(moved);
}

// Rebuilds both nodes from the game's state, so call it whenever the loaded ball, the next ball or
// the selected power changes. A power of 0 or more overrides the loaded ball's kind, and the dots
// take the colour the game gives.
void BubbleBalls::refresh_loaded(const BubbleGame& game) {
    if (MeshInstance* n = _cur.get()) n->queue_free();
    if (MeshInstance* n = _next.get()) n->queue_free();
    _cur.reset();
    _next.reset();
    if (MeshInstance* cur = ball_node(game.power >= 0 ? game.power : game.cur.kind, game.cur.col)) {
        cur->set_position(CANNON);
        _cur = NodeRef<MeshInstance>(cur);
    }
    if (MeshInstance* next = ball_node(game.nxt.kind, game.nxt.col)) {
        next->set_position(NEXT_POS);
        next->set_scale(glm::vec3(NEXT_SCALE));
        _next = NodeRef<MeshInstance>(next);
    }
    _dot_mat->albedo = glm::vec4(game._dot_color(), 1.0f);
}

bool BubbleBalls::has_loaded() const { return _cur.get() != nullptr; }

void BubbleBalls::swapped() {
    if (MeshInstance* cur = _cur.get()) cur->set_scale(glm::vec3(0.6f));
}

// Hands the loaded node over to flight and leaves _cur empty until refresh_loaded. The rotation is
// reset because animate may have been spinning a power ball.
void BubbleBalls::launch() {
    if (MeshInstance* n = _flying.get()) n->queue_free();
    _flying = _cur;
    _cur.reset();
    if (MeshInstance* n = _flying.get()) n->set_rotation(glm::vec3(0.0f));
}

void BubbleBalls::move_shot(glm::vec3 pos) {
    if (MeshInstance* n = _flying.get()) n->set_position(pos);
}

void BubbleBalls::end_shot() {
    if (MeshInstance* n = _flying.get()) n->queue_free();
    _flying.reset();
}

void BubbleBalls::update_dots(const BubbleGame& game) {
    int placed = 0;
    if (game.state == BubbleState::PLAY && !game._shot) {
        const ShotTrace path = game._trace(game.aim, game.power == K_CRYSTAL);
        float next_at = DOT_FIRST;  // path length of the next dot
        float walked = 0.0f;
        for (size_t i = 1; i < path.points.size() && placed < DOTS; ++i) {
            const glm::vec3 a = path.points[i - 1], b = path.points[i];
            const float len = glm::distance(a, b);
            // One segment can hold several dots, and next_at carries over corners so the spacing
            // stays even along the bent path. With a first segment 1.0 long, dots land at 0.35 and
            // 0.95, and the next one at 1.55 lies 0.55 into the second segment.
            while (placed < DOTS && next_at <= walked + len) {
                const float f = len > 0.0f ? (next_at - walked) / len : 0.0f;
                if (MeshInstance* d = _dots[static_cast<size_t>(placed)].get()) {
                    d->set_position(glm::mix(a, b, f));
                    d->set_scale(glm::vec3(dot_scale(placed)));
                    d->show();
                }
                ++placed;
                next_at += DOT_GAP;
            }
            walked += len;
        }
    }
    for (int i = placed; i < DOTS; ++i) {
        if (MeshInstance* d = _dots[static_cast<size_t>(i)].get()) d->hide();
    }
}

int BubbleBalls::shown_dots() const {
    int n = 0;
    for (const auto& d : _dots) {
        if (const MeshInstance* m = d.get(); m && m->is_visible()) ++n;
    }
    return n;
}

void BubbleBalls::animate(const BubbleGame& game, float delta, float t) {
    for (auto& [key, ref] : _nodes) {
        MeshInstance* node = ref.get();
        if (!node) continue;
        // Keys are ordered row first but Cell takes the column first, hence the swap.
        const Cell k{key.second, key.first};
        node->set_position(ease(node->position(), game.board.geo.cell_pos(k), 14.0f, delta));
        node->set_scale(ease(node->scale(), glm::vec3(1.0f), 10.0f, delta));
        const Ball* b = game.board.balls.find(k);
        // The column shifts the phase so that neighbouring bombs in a row do not rock in step.
        if (b && b->kind == K_BOMB) node->set_rotation({0.0f, 0.0f, 0.08f * std::sin(6.0f * t + static_cast<float>(k.c))});
    }
    // Walks backward so that erasing an entry does not skip the one that moves into its place. An
    // entry whose node has already gone is dropped as well.
    for (size_t i = _falling.size(); i-- > 0;) {
        Falling& f = _falling[i];
        MeshInstance* node = f.node.get();
        if (node) {
            f.vel.y -= FALL_GRAVITY * delta;
            node->set_position(node->position() + f.vel * delta);
            node->set_rotation(node->rotation() + glm::vec3(3.0f, 2.0f, 0.0f) * delta);
        }
        if (!node || node->position().y < FALL_OUT_Y) {
            if (node) node->queue_free();
            _falling.erase(_falling.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (size_t i = _popping.size(); i-- > 0;) {
        Popping& p = _popping[i];
        MeshInstance* node = p.node.get();
        p.t += delta;
        // Progress is negative during the delay, which leaves the scale alone. With order 2 the
        // delay is 0.05 s, so at 0.12 s k is 0.5 and the scale 1.25; at k = 1 the ball is freed at
        // 1.5 times its size.
        const float k = (p.t - p.delay) / POP_TIME;
        if (node && k > 0.0f) node->set_scale(glm::vec3(1.0f + 0.5f * std::min(k, 1.0f)));
        if (!node || k >= 1.0f) {
            if (node) node->queue_free();
            _popping.erase(_popping.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (MeshInstance* cur = _cur.get()) {
        cur->set_scale(ease(cur->scale(), glm::vec3(1.0f), 10.0f, delta));
        // The position is set afresh from CANNON each frame, so the bobbing cannot drift, and any
        // other position given to this node lasts only until the next frame.
        cur->set_position(CANNON + glm::vec3(0.0f, 0.04f * std::sin(3.0f * t), 0.0f));
        if (game.power >= 0) cur->set_rotation(cur->rotation() + glm::vec3(0.0f, 2.0f * delta, 0.0f));
    }
    if (MeshInstance* next = _next.get()) next->set_position(NEXT_POS + glm::vec3(0.0f, 0.06f * std::sin(2.4f * t + 1.0f), 0.0f));
}
