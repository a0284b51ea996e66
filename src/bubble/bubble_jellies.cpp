/*
 * Creates the jellies, places them and moves them each frame. Events only leave a mark: cheer()
 * and celebrate() raise hop timers, set_sad() sets a flag and squash_player() distorts the scale
 * once. animate() then runs the timers down and eases the poses back. A jelly's body carries its
 * place and size, its visual the turning and stretching, so layout() and animate() do not fight
 * over the scale. Nodes that are gone are skipped.
 */
#include "bubble/bubble_jellies.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/node3d.h"
#include "engine/core/random.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr std::array<int, 9> COLOR_ORDER = {1, 5, 3, 2, 4, 6, 0, 7, 11};
constexpr int HATS = 12;

// Moves a share of the remaining gap, capped at all of it so a long frame cannot overshoot. At
// rate 10 a delta of 0.05 covers half the gap, and 0.1 or more lands on the target.
template <class T>
T ease(T value, T target, float rate, float delta) {
    return value + (target - value) * std::min(1.0f, rate * delta);
}

// Eases an angle the shorter way round.
float ease_angle(float value, float target, float rate, float delta) {
    // remainder() brings the difference into -PI to PI: from 3.0 to -3.0 it gives about +0.28
    // instead of -6.0.
    float d = std::remainder(target - value, 2.0f * PI);
    return value + d * std::min(1.0f, rate * delta);
}

// The limit is strict, so the landscape spot at z = 3.0 still gets 1.5.
float spot_scale(float z) { return z > 3.0f ? 1.7f : 1.5f; }

}  // namespace

std::array<int, BubbleJellies::CHEER> BubbleJellies::cheer_colors(int player_color) {
    std::array<int, CHEER> out{};
    // Wraps any number into 0 to 11, negative ones too: -1 becomes 11 and 14 becomes 2.
    std::vector<int> taken{((player_color % 12) + 12) % 12};
    size_t n = 0;
    // The player can block at most one of the nine entries, so the six places always fill. Player
    // colour 5 gives 1, 3, 2, 4, 6, 0.
    for (const int c : COLOR_ORDER) {
        if (n == out.size()) break;
        if (std::find(taken.begin(), taken.end(), c) != taken.end()) continue;
        out[n++] = c;
        taken.push_back(c);
    }
    return out;
}

void BubbleJellies::build(Node3D& scene, JellyMaker& maker, const JellySpec& player, Random& rng) {
    _player = maker.make(scene, player);
    if (Node3D* body = _player.body.get()) {
        body->set_position(PLAYER_SPOT);
        body->set_scale(glm::vec3(1.6f));
    }
    const auto colors = cheer_colors(player.color);
    for (int i = 0; i < CHEER; ++i) {
        JellySpec spec;
        spec.color = colors[static_cast<size_t>(i)];
        // The order of draws matters for a seeded `rng`: look first, then the hat chance, then the
        // hat number only when the chance calls for one.
        spec.look = maker.random_look(rng);
        spec.skin = rng.randf() < 0.5 ? 0 : static_cast<int>(rng.randi_range(1, HATS - 1));
        spec.roster_idx = i + 1;
        _looks[static_cast<size_t>(i)] = spec.look;
        _cheer[static_cast<size_t>(i)] = maker.make(scene, spec);
        const glm::vec3 spot = SPOTS[static_cast<size_t>(i)];
        // The left and right groups are turned by mirrored angles, 0.35 rad to either side of PI.
        if (Node3D* v = _cheer[static_cast<size_t>(i)].visual.get()) v->set_rotation({0.0f, spot.x < 0.0f ? PI + 0.35f : PI - 0.35f, 0.0f});
    }
    layout(false);
}

void BubbleJellies::layout(bool portrait) {
    _portrait = portrait;
    for (int i = 0; i < CHEER; ++i) {
        Node3D* body = _cheer[static_cast<size_t>(i)].body.get();
        if (!body) continue;
        // The height is kept so that a change of layout does not cut off a hop.
        const float y = body->position().y;
        if (portrait) {
            const glm::vec2 p = PORTRAIT_SPOTS[static_cast<size_t>(i)];
            body->set_position({p.x, y, p.y});
            body->set_scale(glm::vec3(1.15f));
        } else {
            const glm::vec3 s = SPOTS[static_cast<size_t>(i)];
            body->set_position({s.x, y, s.z});
            body->set_scale(glm::vec3(spot_scale(s.z)));
        }
    }
}

int BubbleJellies::cheer(bool big, Random& global) {
    for (float& h : _hop) {
        // Taking the larger value means a hit never shortens a longer hop, such as the 3 seconds
        // from celebrate().
        if (big) {
            h = std::max(h, 1.2f);
        } else if (global.randf() < 0.35) {
            h = std::max(h, 0.7f);
        }
    }
    if (!big) return -1;
    return static_cast<int>(global.randi_range(0, CHEER - 1));
}

void BubbleJellies::celebrate() { _hop.fill(3.0f); }

void BubbleJellies::squash_player() {
    // Set once, without a timer; animate() eases the scale back to 1.
    if (Node3D* v = _player.visual.get()) v->set_scale({1.25f, 0.75f, 1.25f});
}

int BubbleJellies::voice_set(int i) const {
    if (i < 0 || i >= CHEER) return 1;
    const auto v = _looks[static_cast<size_t>(i)]["v"].as_int();
    // A stored number outside 0 to 4 is clamped to the nearest end.
    return v ? static_cast<int>(std::clamp<int64_t>(*v, 0, 4)) : 1;
}

void BubbleJellies::animate(float delta, float t, float aim) {
    if (Node3D* v = _player.visual.get()) {
        glm::vec3 rot = v->rotation();
        rot.y = ease_angle(rot.y, -0.7f * aim, 10.0f, delta);
        rot.x = ease(rot.x, _sad ? 0.45f : 0.0f, 6.0f, delta);
        v->set_rotation(rot);
        v->set_scale(ease(v->scale(), glm::vec3(1.0f), 8.0f, delta));
    }
    for (int i = 0; i < CHEER; ++i) {
        float& hop = _hop[static_cast<size_t>(i)];
        // The timer runs down before the node check, so it also ends for a jelly whose nodes are
        // gone.
        hop = std::max(0.0f, hop - delta);
        Node3D* body = _cheer[static_cast<size_t>(i)].body.get();
        Node3D* v = _cheer[static_cast<size_t>(i)].visual.get();
        if (!body || !v) continue;
        glm::vec3 pos = body->position();
        if (hop > 0.0f) {
            // The fraction of the phase runs through one arc, 5.5 arcs per unit of `t`, and 0.9
            // per index keeps the jellies out of step. At fraction 0.5, s is 1: height 0.8 and
            // scale (0.88, 1.15, 0.88).
            const float phase = 5.5f * t + 0.9f * static_cast<float>(i);
            const float s = std::sin(PI * (phase - std::floor(phase)));
            pos.y = 0.8f * s;
            v->set_scale({1.0f - 0.12f * s, 1.0f + 0.15f * s, 1.0f - 0.12f * s});
        } else {
            // A timer can run out in mid-air, so the height eases down instead of jumping to 0.
            pos.y = ease(pos.y, 0.0f, 12.0f, delta);
            const float b = 0.03f * std::sin(2.0f * t + 1.3f * static_cast<float>(i));
            v->set_scale(ease(v->scale(), glm::vec3(1.0f - b, 1.0f + b, 1.0f - b), 8.0f, delta));
        }
        body->set_position(pos);
        glm::vec3 rot = v->rotation();
        rot.x = ease(rot.x, _sad ? 0.5f : 0.0f, 5.0f, delta);
        v->set_rotation(rot);
    }
}
