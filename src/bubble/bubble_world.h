#pragma once

#include "engine/core/node_ref.h"
#include "engine/render/material.h"

class BubbleEffects;
class BubbleGfx;
class Camera3D;
class JellyMaker;
class MeshInstance;
class Node3D;
class Random;
class Renderer;

// The still part of the bubble scene, built once when the screen opens: sun, sky, floor, decor,
// cannon, next-ball pedestal and caption, the danger line and the camera.
class BubbleWorld {
public:
    struct Parts {
        NodeRef<Camera3D> camera;
        NodeRef<MeshInstance> danger;
    };

    static constexpr float FOV = 52.0f;

    // `gfx`, `renderer` and `jellies` may be null. The decor's jitter draws from `rng`.
    static Parts build(Node3D& scene, const MaterialPtr& ball_mat, BubbleEffects& effects, Random& rng, BubbleGfx* gfx,
                       Renderer* renderer, JellyMaker* jellies);
    // The danger line's strength from the lowest ball centre: 0 while it is 2.5 rows or more above
    // the lose line, 1 when it touches it.
    static float danger(float lowest);
    static float danger_alpha(float danger, float t);

private:
    static void _light_and_sky(Node3D& scene, BubbleGfx* gfx, Renderer* renderer);
    static void _cannon_and_pedestal(Node3D& scene, const MaterialPtr& ball_mat);
};
