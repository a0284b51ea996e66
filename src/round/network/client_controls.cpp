/*
 * Counts fresh presses in each frame and hands the running totals, with the stick and crouch as
 * they are held now, to the host in each step. In an automatic test frame does nothing, and step
 * makes up the jumps and the steering itself.
 */
#include "round/network/client_controls.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

constexpr float PRESS_DB = -3.0f;

}  // namespace

void ClientControls::frame(Main& main, double /*delta*/, bool own_floor) {
    Input* in = main.services().input;
    if (!in || main.autotest() || main.spectator()) return;
    auto pressed = [in](std::string_view a) { return in->has_action(a) && in->is_just_pressed(a); };
    SoundSink& sound = *main.services().sound;
    if (pressed("jump")) {
        ++_jump_n;
        // Only the sound depends on the floor and on being out; the press has already been
        // counted.
        const bool out = main.player() && main.player()->out;
        if (own_floor && !out) sound.play("jump", PRESS_DB, static_cast<float>(main.services().rng->randf_range(0.95, 1.05)));
    }
    if (pressed("dive")) {
        ++_dive_n;
        sound.play("dive", PRESS_DB, 1.0f);
    }
    if (pressed("push")) ++_push_n;
}

PeerInput ClientControls::step(Main& main, double delta) {
    PeerInput out;
    const Racer* own = main.player();
    if (main.autotest()) {
        _auto_jump_t += delta;
        if (_auto_jump_t >= AUTO_JUMP_EVERY) {
            // Subtracting keeps the remainder, so the pace does not drift: 0.81 s leaves 0.01 s
            // for the next jump.
            _auto_jump_t -= AUTO_JUMP_EVERY;
            ++_jump_n;
        }
        const glm::vec3 p = own ? own->global_position() : glm::vec3(0.0f);
        const bool race = main.level() && main.level()->mode == LevelMode::RACE;
        // A race runs forward at full stick and steers back to x = 0: at x = 1 the stick is -0.4,
        // and from 2.5 on it is full. Other modes head for the origin on both axes.
        out.move = race ? glm::vec2(std::clamp(-p.x * AUTO_STEER, -1.0f, 1.0f), 1.0f)
                        : glm::vec2(-p.x, p.z) * AUTO_STEER;
    } else if (!main.spectator()) {
        if (Input* in = main.services().input) {
            auto strength = [in](std::string_view a) { return in->has_action(a) ? in->strength(a) : 0.0f; };
            const glm::vec2 stick(strength("move_right") - strength("move_left"),
                                  strength("move_fwd") - strength("move_back"));
            out.move = main.cam_input(stick);
            out.crouch = in->has_action("crouch") && in->is_pressed("crouch");
        }
    }
    out.jump = _jump_n;
    out.dive = _dive_n;
    out.push = _push_n;
    return out;
}
