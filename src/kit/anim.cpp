/*
 * Turns a node at a steady rate and moves it up and down on a sine about the height it had at
 * setup.
 */
#include "kit/anim.h"

#include <cmath>
#include <numbers>

#include "engine/core/random.h"

void Anim::setup(Random& rng, glm::vec3 p_spin, float p_bob, float p_speed) {
    _spin = p_spin;
    _bob = p_bob;
    _bob_speed = p_speed;
    _base = position().y;
    _t = rng.randf_range(0.0, 2.0 * std::numbers::pi);
}

void Anim::process(double delta) {
    _t += delta;
    // Wrapped so long runs keep full angle precision.
    glm::vec3 r = rotation() + _spin * static_cast<float>(delta);
    for (int i = 0; i < 3; ++i) r[i] = std::remainder(r[i], 2.0f * std::numbers::pi_v<float>);
    set_rotation(r);
    // With a bob, y is rewritten from _base at every update, so a height set elsewhere is lost; x
    // and z are kept.
    if (_bob != 0.0f) {
        glm::vec3 p = position();
        p.y = _base + static_cast<float>(std::sin(_t * _bob_speed)) * _bob;
        set_position(p);
    }
}
