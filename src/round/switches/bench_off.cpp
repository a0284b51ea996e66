/*
 * Turns a text of feature words into a set of bits and runs one small step on the live scene for
 * each bit. The text form of `apply` cuts and prints its input, then goes through `parse` to the
 * set form, which walks a table pairing features with steps. The steps do not depend on each other
 * and pass over what the round lacks, such as a level or a racer's visual. None of them can be
 * undone from here.
 */
#include "round/switches/bench_off.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/render/environment.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles.h"
#include "engine/render/world_environment.h"
#include "kit/props.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/racer/racer_visual.h"

namespace {

using Step = void (*)(Main&);

struct Action {
    OffFeature feature;
    Step step;
};

Environment* env_of(Main& main) {
    if (!main.level()) return nullptr;
    WorldEnvironment* we = main.level()->env.get();
    return we ? &we->environment() : nullptr;
}

}  // namespace

// A plain substring search, so separators do not matter: "fog,shadow" sets bits 1 and 2, which
// makes 6. Matching is case-sensitive and unknown words are ignored.
OffSet BenchOff::parse(std::string_view text) {
    if (text.size() > MAX_TEXT) text = text.substr(0, MAX_TEXT);
    OffSet off;
    for (const Word& w : WORDS) {
        if (text.find(w.word) != std::string_view::npos) off.add(w.feature);
    }
    return off;
}

void BenchOff::apply(Main& main, std::string_view text) {
    if (text.empty()) return;
    // Cut here as well as in `parse`, so the printed line shows exactly the text that is searched.
    if (text.size() > MAX_TEXT) text = text.substr(0, MAX_TEXT);
    zlog::console(strf("ZIBO_OFF %.*s", static_cast<int>(text.size()), text.data()));
    apply(main, parse(text));
}

void BenchOff::apply(Main& main, OffSet off) {
    // The table sits inside a member because the steps are private. A new feature needs an enum
    // value, a word in WORDS and a row here.
    static constexpr std::array<Action, 7> ACTIONS = {{
        {OffFeature::SKY, &BenchOff::_sky},
        {OffFeature::FOG, &BenchOff::_fog},
        {OffFeature::SHADOW, &BenchOff::_shadow},
        {OffFeature::DUST, &BenchOff::_dust},
        {OffFeature::DECOR, &BenchOff::_decor},
        {OffFeature::LEVELPHYS, &BenchOff::_levelphys},
        {OffFeature::SNOWFX, &BenchOff::_snowfx},
    }};
    for (const Action& a : ACTIONS) {
        if (off.has(a.feature)) a.step(main);
    }
}

// A plain background in the fog colour, so the far edge still blends.
void BenchOff::_sky(Main& main) {
    if (Environment* e = env_of(main)) {
        e->background = Environment::Background::COLOR;
        e->background_color = e->fog_color;
    }
}

void BenchOff::_fog(Main& main) {
    if (Environment* e = env_of(main)) e->fog_enabled = false;
}

void BenchOff::_shadow(Main& main) {
    for (Racer* r : main.racers()) {
        RacerVisual* v = RacerVisual::of(*r);
        if (MeshInstance* s = v ? v->shadow() : nullptr) s->queue_free();
    }
}

void BenchOff::_dust(Main& main) {
    for (Racer* r : main.racers()) {
        RacerVisual* v = RacerVisual::of(*r);
        if (Particles* d = v ? v->dust() : nullptr) d->hide();
    }
}

void BenchOff::_decor(Main& main) {
    // Hiding leaves the tree unchanged during the walk. Group members that are not Node3D are left
    // alone.
    main.for_each_preorder([](Node& n) {
        if (!n.is_in_group(Props::DECOR)) return;
        if (auto* n3 = dynamic_cast<Node3D*>(&n)) n3->hide();
    });
}

// Only the level's own step: its hazards are separate nodes and keep theirs.
void BenchOff::_levelphys(Main& main) {
    if (main.level()) main.level()->set_physics_processing(false);
}

// Snow fields are emitters too; only the level's direct children go.
void BenchOff::_snowfx(Main& main) {
    if (!main.level()) return;
    // Collected first and freed afterwards, so the child list is not being walked while nodes are
    // marked for removal.
    std::vector<Node*> doomed;
    for (const auto& c : main.level()->children()) {
        if (dynamic_cast<Particles*>(c.get())) doomed.push_back(c.get());
    }
    for (Node* n : doomed) n->queue_free();
}
