/*
 * Fills one scene node with light, sky, decor, cannon, caption, danger bar and camera, and hands
 * back references to the camera and the bar. The bar starts out invisible; danger turns the lowest
 * ball's height into a strength, and danger_alpha turns that and the time into a pulsing alpha.
 * The optional gfx object is called after the sun, after the environment and once more over the
 * finished scene, so it can build on the values set here.
 */
#include "bubble/bubble_world.h"

#include <algorithm>
#include <cmath>

#include "bubble/bubble_decor.h"
#include "bubble/bubble_effects.h"
#include "bubble/bubble_seams.h"
#include "bubble/bubble_tuning.h"
#include "bubble/shape_builder.h"
#include "engine/core/node3d.h"
#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/environment.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/renderer.h"
#include "engine/render/world_environment.h"

namespace {

constexpr glm::vec3 SKY_TOP{0.22f, 0.5f, 0.92f};
// Used twice: as the lower end of the sky gradient and as the flat background when there is no
// renderer to make the texture.
constexpr glm::vec3 SKY_LOW{0.72f, 0.87f, 1.0f};

}  // namespace

BubbleWorld::Parts BubbleWorld::build(Node3D& scene, const MaterialPtr& ball_mat, BubbleEffects& effects, Random& rng,
                                      BubbleGfx* gfx, Renderer* renderer, JellyMaker* jellies) {
    Parts parts;
    _light_and_sky(scene, gfx, renderer);
    if (jellies) jellies->add_floor(scene, {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 30.0f});

    ShapeBuilder decor;
    BubbleDecor::build(decor, rng);
    auto decor_mat = std::make_shared<Material>();
    decor_mat->roughness = 0.85f;
    scene.make_child<MeshInstance>(decor.mesh(), decor_mat, "decor");

    _cannon_and_pedestal(scene, ball_mat);

    // The caption over the next ball, one label per line.
    const glm::vec3 caption = NEXT_POS + glm::vec3(-0.2f, 1.25f, 0.0f);
    // Either label may come back null and is then left out. With the next ball at y 1.35 the
    // caption's middle is at 2.6, which puts the two lines at 2.82 and 2.4.
    if (Label3D* top = effects.label3d("Urmatoarea", 34)) top->set_position(caption + glm::vec3(0.0f, 0.22f, 0.0f));
    if (Label3D* low = effects.label3d("bula", 34)) low->set_position(caption - glm::vec3(0.0f, 0.2f, 0.0f));

    ShapeBuilder bar;
    // As wide as the board, 2 * 5 = 10. The white vertices leave the colour to the material.
    bar.box(glm::vec3(0.0f), {2.0f * HALF_W, 0.06f, 0.06f}, glm::vec4(1.0f));
    auto danger_mat = std::make_shared<Material>();
    danger_mat->shading = Material::Shading::UNSHADED;
    danger_mat->transparent = true;
    danger_mat->casts_shadow = false;
    // Alpha 0 hides the bar until a caller raises it, and transparent above is what lets the alpha
    // count.
    danger_mat->albedo = {1.0f, 0.15f, 0.12f, 0.0f};
    auto* danger = scene.make_child<MeshInstance>(bar.mesh(), danger_mat, "danger");
    // Slightly in front of the plane z = 0, where the ball centres lie, on the camera's side.
    danger->set_position({0.0f, LOSE_Y, 0.2f});
    danger->set_casts_shadow(false);
    parts.danger = NodeRef<MeshInstance>(danger);

    auto* cam = scene.make_child<Camera3D>("camera");
    cam->set_fov(FOV);
    cam->set_position({0.0f, 7.6f, 16.4f});
    // The camera stands at 7.6 and aims at 6.7 from 16.4 away, so it looks down by about 3
    // degrees; x = 0 in both keeps the board centred.
    cam->look_at({0.0f, 6.7f, 0.0f});
    cam->set_current(true);
    parts.camera = NodeRef<Camera3D>(cam);

    // Has to stay last, so that the nodes made above are there for it.
    if (gfx) gfx->enhance(scene);
    return parts;
}

void BubbleWorld::_light_and_sky(Node3D& scene, BubbleGfx* gfx, Renderer* renderer) {
    auto* sun = scene.make_child<DirectionalLight>("sun");
    sun->set_rotation({glm::radians(-50.0f), glm::radians(35.0f), 0.0f});
    sun->set_energy(1.05f);
    if (gfx) gfx->setup_sun(*sun);

    auto* world = scene.make_child<WorldEnvironment>("environment");
    Environment& env = world->environment();
    env.ambient_color = {0.92f, 0.9f, 1.0f};
    env.ambient_energy = 0.6f;
    env.background_color = SKY_LOW;
    if (renderer) {
        // The sky needs a texture, and only a renderer can create one.
        env.background = Environment::Background::SKY;
        env.sky = renderer->create_texture(vertical_gradient(SKY_TOP, SKY_LOW, 32, 22));
    }
    if (gfx) gfx->setup_env(env);
}

void BubbleWorld::_cannon_and_pedestal(Node3D& scene, const MaterialPtr& ball_mat) {
    // The parts stack up from the floor: the base ends at 1.15, the barrel at 1.15 + 0.8 = 1.95,
    // and the rim at 2.08, just under the CANNON point at 2.15.
    ShapeBuilder cannon;
    cannon.cyl({0.0f, 0.0f, 0.0f}, 0.8f, 0.55f, 1.15f, {0.5f, 0.3f, 0.75f, 1.0f}, 18);
    cannon.cyl({0.0f, 1.15f, 0.0f}, 0.45f, 0.42f, 0.8f, {0.6f, 0.38f, 0.85f, 1.0f}, 18);
    cannon.cyl({0.0f, 1.45f, 0.0f}, 0.5f, 0.5f, 0.1f, {1.0f, 0.8f, 0.22f, 1.0f}, 18);
    cannon.cyl({0.0f, 1.95f, 0.0f}, 0.5f, 0.52f, 0.13f, {0.96f, 0.96f, 1.0f, 1.0f}, 18);
    scene.make_child<MeshInstance>(cannon.mesh(), ball_mat, "cannon");

    ShapeBuilder pedestal;
    // The top plate ends at 0.88. The waiting ball has a radius of 0.5 * 0.85 = 0.425 around y
    // 1.35, so its underside is at 0.925, just above the plate. A change to NEXT_POS.y or
    // NEXT_SCALE needs new heights here.
    pedestal.cyl({NEXT_POS.x, 0.0f, NEXT_POS.z}, 0.38f, 0.32f, 0.8f, {0.92f, 0.9f, 0.95f, 1.0f}, 16);
    pedestal.cyl({NEXT_POS.x, 0.8f, NEXT_POS.z}, 0.5f, 0.5f, 0.08f, {0.78f, 0.66f, 0.95f, 1.0f}, 16);
    scene.make_child<MeshInstance>(pedestal.mesh(), ball_mat, "pedestal");
}

// Subtracting R gives the ball's underside. The range is 2.5 * 0.866 = 2.165 m, so a lowest centre
// at 4.58 gives about 0.5. The clamp holds the result at 1 below the line.
float BubbleWorld::danger(float lowest) { return std::clamp(1.0f - (lowest - R - LOSE_Y) / (2.5f * ROW_H), 0.0f, 1.0f); }

// Pulses between 0.1 and 1 times d, about once every 0.79 units of t, so the bar never goes out
// fully while d is above 0.
float BubbleWorld::danger_alpha(float d, float t) { return d * (0.55f + 0.45f * std::sin(8.0f * t)); }
