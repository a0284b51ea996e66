/*
 * Keeps a particle field around the current camera. setup() fills the inherited settings and
 * restarts the emitter; process() then looks up the camera, moves the emitter and advances the
 * particles. The camera is held in a node reference, and searches of the whole tree are spaced by
 * a countdown shared between process() and _current_camera().
 */
#include "kit/snow.h"

#include <algorithm>

namespace {

constexpr double SEARCH_EVERY = 0.5;  // s between searches while no camera is current

Camera3D* first_current_camera(Node& root) {
    Camera3D* found = nullptr;
    root.for_each_preorder([&found](Node& n) {
        // The visit goes on after a match, so this test keeps the first current camera in
        // preorder.
        if (found) return;
        auto* cam = dynamic_cast<Camera3D*>(&n);
        if (cam && cam->is_current()) found = cam;
    });
    return found;
}

}  // namespace

void Snow::setup(glm::vec4 c, int amount, float p_size, float fall) {
    ParticleSettings& s = settings();
    s.amount = std::max(amount, 0);
    s.lifetime = LIFETIME;
    s.preprocess = LIFETIME;
    s.local_coords = false;
    s.emission_box = {16.0f, 1.0f, 18.0f};
    s.direction = {0.0f, -1.0f, 0.0f};
    s.spread = SPREAD;
    s.initial_velocity = fall;
    // A slight drift toward +x.
    s.gravity = {0.3f, -0.2f, 0.0f};
    s.quad_size = p_size;
    s.color = c;
    restart();
}

Camera3D* Snow::_current_camera() {
    Camera3D* cam = _camera.get();
    if (cam && cam->is_current()) return cam;
    if (_search_wait > 0.0) return nullptr;
    // The wait is set before the search, so a failed search is not repeated on the next frame.
    _search_wait = SEARCH_EVERY;
    Node* root = this;
    while (root->parent()) root = root->parent();
    cam = first_current_camera(*root);
    _camera = NodeRef<Camera3D>(cam);
    return cam;
}

void Snow::process(double delta) {
    _search_wait -= delta;
    // Moved before the particles advance, so they are born around the view.
    if (Camera3D* cam = _current_camera()) set_global_position(cam->global_position() + _offset);
    Particles::process(delta);
}
