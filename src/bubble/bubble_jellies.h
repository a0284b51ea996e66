#pragma once

#include <array>

#include <glm/glm.hpp>

#include "bubble/bubble_seams.h"

class Node3D;
class Random;

// The player's jelly in front of the cannon and the six cheering jellies at the sides: their
// making, their landscape and portrait places, their moods (hops, the sad pose, the launch squash)
// and their per-frame animation.
class BubbleJellies {
public:
    static constexpr int CHEER = 6;
    static constexpr std::array<glm::vec3, CHEER> SPOTS = {{
        {-7.2f, 0.0f, 1.0f}, {-5.2f, 0.0f, 3.4f}, {-8.6f, 0.0f, 3.2f},
        {7.2f, 0.0f, 1.1f},  {5.4f, 0.0f, 3.6f},  {8.7f, 0.0f, 3.0f},
    }};
    static constexpr std::array<glm::vec2, CHEER> PORTRAIT_SPOTS = {{
        {-3.7f, 0.9f}, {-4.4f, 2.7f}, {-2.4f, 3.1f}, {4.1f, 0.5f}, {4.6f, 3.6f}, {4.7f, 1.9f},
    }};
    static constexpr glm::vec3 PLAYER_SPOT{0.0f, 0.0f, 2.1f};

    // The cheering jellies' palette colours: the first of 1, 5, 3, 2, 4, 6, 0, 7, 11 that neither the
    // player nor an earlier cheering jelly has.
    static std::array<int, CHEER> cheer_colors(int player_color);

    // Makes the seven jellies; the hats and looks of the cheering ones draw from `rng`.
    void build(Node3D& scene, JellyMaker& maker, const JellySpec& player, Random& rng);
    void layout(bool portrait);

    // A hit: every jelly hops at least 1.2 s on a big hit, else each with chance 0.35 at least
    // 0.7 s; a big hit also returns the jelly whose voice cheers (else -1).
    int cheer(bool big, Random& global);
    void celebrate();
    void set_sad(bool on) { _sad = on; }
    bool sad() const { return _sad; }
    void squash_player();
    float hop(int i) const { return _hop[static_cast<size_t>(i)]; }
    // The voice set of a cheering jelly (its look's "v", 1 when missing).
    int voice_set(int i) const;

    void animate(float delta, float t, float aim);

private:
    Jelly _player;
    std::array<Jelly, CHEER> _cheer{};
    std::array<Value, CHEER> _looks{};
    std::array<float, CHEER> _hop{};
    bool _sad = false;
    bool _portrait = false;
};
