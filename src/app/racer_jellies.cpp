/*
 * Builds standing jellies for display from real Racer objects, and the floor under them. Each
 * jelly is a racer inside a "visual" node inside a "jelly" node; the caller gets references to
 * both nodes, so it can place the outer one and turn the inner one separately.
 */
#include "app/racer_jellies.h"

#include "engine/physics/physics_types.h"
#include "engine/physics/static_body.h"
#include "kit/look.h"
#include "round/racer/racer.h"
#include "round/racer/racer_visual.h"
#include "round/show/roster_tables.h"

Jelly RacerJellies::make(Node3D& parent, const JellySpec& spec) {
    auto* body = parent.make_child<Node3D>("jelly");
    auto* turn = body->make_child<Node3D>("visual");
    auto r = std::make_unique<Racer>(_p.physics, _p.rng, _p.clock, _p.sound);
    // C++ keeps the sign in `%`, so the count is added and the remainder taken again. For the skin
    // below, -1 gives -1, then 11, a valid index; 13 gives 1.
    const int c = ((spec.color % COLOR_COUNT) + COLOR_COUNT) % COLOR_COUNT;
    const PaletteColor& pc = COLORS[static_cast<size_t>(c)];
    r->color = {pc.r, pc.g, pc.b, 1.0f};
    r->skin = ((spec.skin % 12) + 12) % 12;
    r->look = spec.look;
    r->roster_idx = spec.roster_idx;
    // Nothing collides with it: it only stands there.
    r->set_collision_layer(0);
    if (_p.draw) {
        RacerVisualOptions vo;
        vo.meshes = _p.meshes;
        vo.clock = &_p.clock;
        vo.googly_eyes = _p.googly_eyes;
        vo.hq = _p.hq;
        vo.make_texture = _p.make_texture;
        vo.seed = static_cast<uint64_t>(spec.roster_idx + 2);
        // The visual refers to the racer and is also its child. Moving `r` into the tree later
        // moves only the pointer, so that reference stays valid.
        r->add(std::make_unique<RacerVisual>(*r, std::move(vo)));
    }
    Racer* racer = turn->add(std::move(r));
    racer->set_physics_processing(false);
    return {NodeRef<Node3D>(body), NodeRef<Node3D>(turn)};
}

Value RacerJellies::random_look(Random& rng) { return Look::random(rng).to_value(); }

void RacerJellies::add_floor(Node3D& parent, glm::vec3 centre, glm::vec3 size) {
    auto floor = std::make_unique<StaticBody>(_p.physics, "floor");
    // The box takes half sizes: a 10 by 1 by 10 floor goes in as 5, 0.5, 5, with its top 0.5 above
    // `centre`.
    floor->add_box(size * 0.5f);
    floor->set_collision_layer(LAYER_WORLD);
    floor->set_position(centre);
    parent.add(std::move(floor));
}
