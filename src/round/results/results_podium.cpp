/*
 * Builds the podium scene, puts the best racers on it and keeps them hopping under confetti.
 * `build` and `place` both read the step offsets from `Main::PODIUM` and have to be given the same
 * `pos`, or the racers will not stand on their steps. `place` remembers its racers as node
 * references, which `hop` and `racers` then go through, skipping those that no longer exist.
 * `build` and `confetti` keep no state here: what they create goes to the level.
 */
#include "round/results/results_podium.h"

#include <cmath>
#include <numbers>

#include "engine/core/random.h"
#include "engine/render/particles.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/racer/racer_visual.h"
#include "round/results/podium_tags.h"
#include "round/services/sound_sink.h"

namespace {

constexpr glm::vec4 SAND{0.98f, 0.88f, 0.55f, 1.0f};
constexpr glm::vec4 WALL{1.0f, 1.0f, 1.0f, 1.0f};
// Indexed by step number in `build`, so it needs a colour for each entry of `Main::PODIUM`.
constexpr std::array<glm::vec4, 3> STEP_COLORS = {{
    {1.0f, 0.82f, 0.2f, 1.0f},
    {0.8f, 0.82f, 0.88f, 1.0f},
    {0.85f, 0.55f, 0.3f, 1.0f},
}};
constexpr glm::vec4 CONFETTI_RED{1.0f, 0.25f, 0.3f, 1.0f};

ParticleSettings confetti_base() {
    ParticleSettings s;
    s.quad_size = 0.14f;
    s.color = CONFETTI_RED;
    s.hue_variation = 1.0f;
    s.angular_velocity = 360.0f;
    s.angular_velocity_random = 1.0f;
    s.damping = 2.0f;
    s.gravity = {0.0f, -2.5f, 0.0f};
    return s;
}

}  // namespace

void ResultsPodium::build(LevelBase& level, glm::vec3 pos) {
    const glm::vec2 xz{pos.x, pos.z};
    level.box(xz, pos.y, BASE_SIZE, SAND);
    level.box(xz + glm::vec2(0.0f, -WALL_BACK), pos.y + WALL_SIZE.y, WALL_SIZE, WALL);
    for (size_t i = 0; i < Main::PODIUM.size(); ++i) {
        const glm::vec3 step = Main::PODIUM[i];
        // The offset's `y` serves as the step's height and also raises it above `pos`; `place`
        // uses the same `y`, plus STAND_LIFT, for the racer's position.
        level.box(xz + glm::vec2(step.x, step.z), pos.y + step.y, {STEP_SIDE, step.y, STEP_SIDE}, STEP_COLORS[i]);
    }
}

void ResultsPodium::place(Main& main, const std::vector<Racer*>& lineup, glm::vec3 pos) {
    _on_podium.clear();
    _hop_t = 0.0;
    // Everyone is hidden and stopped first, then the lineup is brought back; in the other order
    // the podium racers would vanish too.
    for (Racer* r : main.racers()) {
        r->hide();
        r->set_physics_processing(false);
    }
    // Racers beyond the last step stay hidden. Entries of `lineup` must not be null.
    for (size_t i = 0; i < lineup.size() && i < Main::PODIUM.size(); ++i) {
        Racer* r = lineup[i];
        const glm::vec3 step = Main::PODIUM[i];
        r->set_global_position(pos + glm::vec3(step.x, step.y + STAND_LIFT, step.z));
        r->update_transform();
        r->pose.yaw = std::numbers::pi_v<float>;
        if (const RacerVisual* v = RacerVisual::of(*r); v && v->name_tag()) PodiumTags::fit(*v->name_tag(), pos);
        r->show();
        // Physics has to run again for these racers, since `hop` works through their floor contact
        // and vertical velocity.
        r->set_physics_processing(true);
        _on_podium.emplace_back(r);
    }
}

void ResultsPodium::confetti(LevelBase& level, glm::vec3 pos, SoundSink& sound) {
    auto shower = std::make_unique<Particles>("confetti");
    ParticleSettings& s = shower->settings();
    // Replaces the whole settings object, so the values of this emitter have to be set after it.
    s = confetti_base();
    s.amount = 140;
    s.lifetime = 4.0f;
    s.emission_box = {6.0f, 0.3f, 2.5f};
    s.initial_velocity = 0.5f;
    shower->set_position(pos + glm::vec3(0.0f, 7.5f, 0.5f));
    level.add(std::move(shower));
    // The signs are opposed: side -1 stands at x -4.5 and leans by +0.35, side 1 stands at x 4.5
    // and leans by -0.35.
    for (float side : {-1.0f, 1.0f}) {
        auto burst = std::make_unique<Particles>("confetti_burst");
        ParticleSettings& b = burst->settings();
        b = confetti_base();
        b.amount = 120;
        b.lifetime = 3.5f;
        b.one_shot = true;
        b.explosiveness = 0.9f;
        b.direction = glm::normalize(glm::vec3(-side * 0.35f, 1.0f, 0.0f));  // toward the middle
        b.spread = 18.0f;
        b.initial_velocity = 11.0f;
        b.velocity_random = 0.4f;
        burst->set_position(pos + glm::vec3(side * 4.5f, 0.5f, 1.0f));
        level.add(std::move(burst));
    }
    sound.play("pop", -2.0f, 0.8f);
    sound.play("cheer", -3.0f, 1.0f);
}

void ResultsPodium::hop(double delta, Random& rng) {
    _hop_t += delta;
    if (_hop_t < HOP_EVERY) return;
    // Keeps the remainder so the rhythm does not drift: 0.36 leaves 0.01. A call makes at most one
    // round of hops, so after a delta of 1.0 the remaining 0.65 triggers another on the next call.
    _hop_t -= HOP_EVERY;
    for (const NodeRef<Racer>& ref : _on_podium) {
        Racer* r = ref.get();
        // The random number is drawn last, so racers that are gone or in the air use none.
        if (!r || !r->is_on_floor() || rng.randf() >= HOP_CHANCE) continue;
        r->velocity.y = HOP_SPEED;
        r->pose.scale = HOP_SQUASH;
    }
}

// Racers that are gone are left out, so an index here matches a step only while all of them exist.
std::vector<Racer*> ResultsPodium::racers() const {
    std::vector<Racer*> out;
    for (const NodeRef<Racer>& ref : _on_podium) {
        if (Racer* r = ref.get()) out.push_back(r);
    }
    return out;
}
