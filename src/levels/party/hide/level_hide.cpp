/*
 * Builds the walled meadow and runs the round's rules on whichever side is not a network client.
 * build() seeds the layout, then places floor, bushes, rocks, cage and button. physics_process()
 * picks the Dino, pins it to the den while phase 0 counts down, then hands over to the hunt, which
 * handles roars, touches and the rescue. The Dino, the caught and the spotted are all kept as
 * indices into the round's racer list, so that list must keep its order. The bots read the same
 * state through the arena queries.
 */
#include "levels/party/hide/level_hide.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "hazards/hazard_env.h"
#include "hazards/plate.h"
#include "kit/prop_catalogue.h"
#include "kit/themes.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/arena_shared/arena_solids.h"
#include "levels/party/hide/hide_brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_world.h"
#include "round/racer/dino_suit.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

constexpr float TAU = 6.2831853f;
// Caps the random placement: on a crowded field the lists come out shorter instead of the loop
// running on.
constexpr int MAX_TRIES = 600;
// Centre to centre: two bushes of radius 1.35 m keep 1.9 m of open ground between them.
constexpr float BUSH_GAP = 4.6f;
// Also measured between centres, so two rocks of the largest radius, 1.8 m, leave 0.6 m.
constexpr float ROCK_GAP = 4.2f;
constexpr float CAGE_H = 3.0f;
// A Dino pushed off its den during the count is put back on it.
constexpr float DEN_HOLD = 0.05f;

// Alpha is forced to 1, whatever the two colours carry.
glm::vec4 toward(glm::vec4 a, glm::vec4 b, float k) { return glm::vec4(glm::vec3(a) + (glm::vec3(b) - glm::vec3(a)) * k, 1.0f); }

float flat_len(glm::vec3 v) { return std::hypot(v.x, v.z); }

}  // namespace

// _world() has to run first: it seeds `rng` and sets the colours that the later steps use.
void LevelHide::build() {
    _world();
    _field();
    _bushes_and_rocks();
    _cage();
    auto* plate = make_child<Plate>(HazardEnv::from(context()));
    plate->set_position(BUTTON);
    plate->setup(1.0f);
    button = plate;
    for (int i = 0; i < 8; ++i) {
        const float a = TAU * static_cast<float>(i) / 8.0f + 0.2f;
        // Eight points on a 3 m ring round (0, 2); the first is at about (0.6, 4.94).
        // _bushes_and_rocks() reserves the same centre.
        spawn_points.push_back({3.0f * std::sin(a), 0.5f, 3.0f * std::cos(a) + 2.0f});
    }
    cp(0.0f, {0.0f, 1.0f, 0.0f});
    _scenery();
}

void LevelHide::_world() {
    v = LevelWorld::choose(context());
    LevelWorld::seed(rng, v, SEED_BASE, SEED_STEP);
    const ThemeColors& t = Themes::pick(v);
    C_GRASS = t.floor;
    C_GRASS2 = t.floor2;
    C_BUSH = toward(prop_kit::darkened(t.floor2, 0.3f), {0.2f, 0.5f, 0.22f, 1.0f}, 0.55f);
    C_ROCK = toward({0.6f, 0.56f, 0.52f, 1.0f}, t.wall, 0.35f);
    LevelWorld::apply(*this, ID, v);
}

void LevelHide::_field() {
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            // Tile centres fall at -15, -5, 5 and 15, so sixteen 10 m tiles cover the 40 m field.
            const glm::vec2 at{-15.0f + 10.0f * static_cast<float>(i), -15.0f + 10.0f * static_cast<float>(k)};
            box(at, 0.0f, {10.0f, 0.2f, 10.0f}, (i + k) % 2 == 0 ? C_GRASS : C_GRASS2, false);
        }
    }
    // The slab is 1 m thick and centred at -0.5, which puts its top at height 0.
    ArenaSolids::box(*this, {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, 0.0f, "floor");
    // Half a wall's thickness beyond HALF, so the inner faces stand at exactly 20 m. The 42 m
    // length closes the corners.
    const float edge = HALF + 0.5f;
    ArenaSolids::box(*this, {0.0f, 0.6f, -edge}, {42.0f, 1.2f, 1.0f}, 0.0f, "border");
    ArenaSolids::box(*this, {0.0f, 0.6f, edge}, {42.0f, 1.2f, 1.0f}, 0.0f, "border");
    ArenaSolids::box(*this, {-edge, 0.6f, 0.0f}, {1.0f, 1.2f, 42.0f}, 0.0f, "border");
    ArenaSolids::box(*this, {edge, 0.6f, 0.0f}, {1.0f, 1.2f, 42.0f}, 0.0f, "border");
}

void LevelHide::_bushes_and_rocks() {
    // Seeded with the den, cage, button and spawn centre; each accepted bush or rock joins it, so
    // the rocks keep clear of the bushes too.
    std::vector<glm::vec3> taken = {DEN, CAGE, BUTTON, {0.0f, 0.0f, 2.0f}};
    const auto free_at = [&](glm::vec3 p, float gap) {
        return std::all_of(taken.begin(), taken.end(), [&](glm::vec3 t) { return glm::length(t - p) >= gap; });
    };
    int tries = 0;
    // The target is drawn anew at every test, so the loop cannot stop below 13 unless the tries
    // run out, and it stops at 18 at the latest. Each draw advances `rng`: taking it out of the
    // condition would change the layout of every seed.
    while (static_cast<int64_t>(bushes.size()) < rng.randi_range(13, 18) && tries < MAX_TRIES) {
        ++tries;
        const float x = static_cast<float>(rng.randf_range(-17.5, 17.5));
        const float z = static_cast<float>(rng.randf_range(-17.5, 17.5));
        const glm::vec3 p{x, 0.0f, z};
        if (!free_at(p, BUSH_GAP)) continue;
        bushes.push_back(p);
        taken.push_back(p);
    }
    tries = 0;
    while (static_cast<int64_t>(rocks.size()) < rng.randi_range(5, 9) && tries < MAX_TRIES) {
        ++tries;
        const float x = static_cast<float>(rng.randf_range(-17.0, 17.0));
        const float z = static_cast<float>(rng.randf_range(-17.0, 17.0));
        const glm::vec3 p{x, 0.0f, z};
        if (!free_at(p, ROCK_GAP)) continue;
        const float r = static_cast<float>(rng.randf_range(1.2, 1.8));
        rocks.push_back({p, r});
        taken.push_back(p);
        ArenaSolids::cylinder(*this, p + glm::vec3(0.0f, ROCK_H * 0.5f, 0.0f), r, ROCK_H, "rock");
    }
}

// The walls stand 2.2 m either side of the cage centre, leaving 4.1 m inside, enough for the 1.2 m
// scatter in catch_racer(). The roof's underside is at 3 m, level with the wall tops.
void LevelHide::_cage() {
    const float y = CAGE_H * 0.5f;
    ArenaSolids::box(*this, {CAGE.x, y, 11.8f}, {4.6f, CAGE_H, 0.3f}, 0.0f, "cage");
    ArenaSolids::box(*this, {CAGE.x, y, 16.2f}, {4.6f, CAGE_H, 0.3f}, 0.0f, "cage");
    ArenaSolids::box(*this, {11.8f, y, CAGE.z}, {0.3f, CAGE_H, 4.6f}, 0.0f, "cage");
    ArenaSolids::box(*this, {16.2f, y, CAGE.z}, {0.3f, CAGE_H, 4.6f}, 0.0f, "cage");
    ArenaSolids::box(*this, {CAGE.x, 3.15f, CAGE.z}, {4.6f, 0.3f, 4.6f}, 0.0f, "cage_roof");
}

// Any index out of range gives null, -1 included, which is why seeker() is null until a Dino is
// chosen.
Racer* LevelHide::racer_at(int i) const {
    const Main* m = main();
    if (!m || i < 0 || i >= static_cast<int>(m->racers().size())) return nullptr;
    return m->racers()[static_cast<size_t>(i)];
}

int LevelHide::index_of(const Racer& r) const {
    const Main* m = main();
    if (!m) return -1;
    const auto& racers = m->racers();
    const auto it = std::find(racers.begin(), racers.end(), &r);
    return it == racers.end() ? -1 : static_cast<int>(it - racers.begin());
}

bool LevelHide::_local(const Racer& r) const { return main() && main()->player() == &r && r.is_player; }

bool LevelHide::is_caught(const Racer& r) const {
    const int i = index_of(r);
    return std::any_of(caught.begin(), caught.end(), [i](const auto& c) { return c.first == i; });
}

bool LevelHide::in_bush(const Racer& r) const {
    const glm::vec3 p = r.global_position();
    return std::any_of(bushes.begin(), bushes.end(), [&](glm::vec3 b) { return flat_len(p - b) < BUSH_R; });
}

// Being spotted cancels the bush. Otherwise speed decides: at 2 m/s a crouching racer stays hidden
// (limit 3.2) while an upright one does not (limit 1.0).
bool LevelHide::hidden(const Racer& r) const {
    if (!in_bush(r) || _is_spotted(index_of(r))) return false;
    return flat_len(r.velocity) < (r.crouching ? CREEP : STILL);
}

// Tests run from the strongest rule down. Within 2.2 m even a bush does not help; the far limit is
// 15 m, or 8.25 m for a croucher. A spotted racer inside that limit is seen without the view cone
// or the ray.
bool LevelHide::dino_sees(const Racer& r) const {
    const Racer* d = seeker();
    if (!d || d == &r || r.out || is_caught(r)) return false;
    const glm::vec3 off{r.global_position().x - d->global_position().x, 0.0f,
                        r.global_position().z - d->global_position().z};
    const float dist = glm::length(off);
    if (dist < SEE_NEAR) return true;
    if (dist > SEE_FAR * (r.crouching ? SEE_CROUCHED : 1.0f) || hidden(r)) return false;
    if (_is_spotted(index_of(r))) return true;
    const glm::vec3 fwd = d->facing();
    // The cone reaches about 75 degrees to each side of the facing; with almost no facing the test
    // is skipped.
    if (glm::length(fwd) > 0.1f && glm::dot(glm::normalize(fwd), off / std::max(dist, 0.01f)) < 0.25f) return false;
    const PhysicsWorld* physics = context().physics;
    if (!physics) return true;
    const glm::vec3 eye = d->global_position() + glm::vec3(0.0f, 1.0f, 0.0f);
    // A crouching target is aimed at lower, so lower cover can block the ray.
    const glm::vec3 at = r.global_position() + glm::vec3(0.0f, r.crouching ? 0.5f : 1.0f, 0.0f);
    return !physics->ray_blocked(eye, at, LAYER_WORLD);
}

void LevelHide::physics_process(double delta) {
    if (main() && main()->net_client()) return;
    // Tried at every step until it succeeds, and before the running check, so the Dino can be
    // picked ahead of the count.
    if (dino < 0) choose_dino();
    if (dino < 0 || !ArenaParts::running(*this)) return;
    phase_t -= delta;
    if (phase == 0) {
        if (Racer* d = seeker()) {
            d->velocity.x = 0.0f;
            d->velocity.z = 0.0f;
            const glm::vec3 p = d->global_position();
            // Only x and z are reset; height and vertical speed are left alone, so the drop onto
            // the den goes on.
            if (flat_len(p - DEN) > DEN_HOLD) d->set_global_position({DEN.x, p.y, DEN.z});
        }
        if (phase_t <= 0.0) {
            phase = 1;
            phase_t = 0.0;
            _play("growl", 0.0f);
            // Only announces the hunt: nobody is spotted here, and roar() first runs after
            // ROAR_EVERY seconds of hunting.
            net_emit({Value("roar")});
        }
        return;
    }
    _hunt(delta);
}

void LevelHide::choose_dino() {
    const Main* m = main();
    if (!m || m->racers().size() <= 1 || !(m->race_time() > -0.5)) return;
    // A copy is shuffled, because reordering the real list would break every stored index.
    std::vector<Racer*> order = m->racers();
    context().rng->shuffle(std::span<Racer*>(order));
    _make_dino(index_of(*order.front()));
    Racer& d = *seeker();
    d.set_global_position(DEN + glm::vec3(0.0f, 0.5f, 0.0f));
    d.update_transform();
    d.velocity = glm::vec3(0.0f);
    d.speed_mult = DINO_SPEED;
    _play("growl", 0.0f);
    if (_local(d)) main()->toast(tr("Esti DINO! Numara... apoi gaseste-i pe toti!"));
}

void LevelHide::_make_dino(int i) {
    Racer* d = racer_at(i);
    if (!d) return;
    dino = i;
    _tail = DinoSuit::dress(*d, C_DINO);
}

void LevelHide::_hunt(double delta) {
    // erase() returns the next entry, so the loop steps forward only when it keeps one.
    for (auto it = spotted.begin(); it != spotted.end();) {
        it->second -= delta;
        it = it->second <= 0.0 ? spotted.erase(it) : std::next(it);
    }
    _roar_t -= delta;
    if (_roar_t <= 0.0) {
        _roar_t = ROAR_EVERY;
        roar();
    }
    const Racer* d = seeker();
    const auto& racers = main()->racers();
    for (size_t i = 0; i < racers.size(); ++i) {
        const Racer* r = racers[i];
        if (!r || r == d || r->out || is_caught(*r)) continue;
        const glm::vec3 off = r->global_position() - d->global_position();
        // The height limit matters on rocks: a hider on top of one, 2.2 m up, is beyond the 1.5 m
        // reach of a Dino on the ground.
        if (std::abs(off.y) < TOUCH_UP && flat_len(off) < TOUCH) catch_racer(static_cast<int>(i));
    }
    // Runs after the touches, so a presser caught in this very step no longer counts.
    _rescue_step(delta);
}

void LevelHide::roar() {
    _play("growl", -2.0f);
    net_emit({Value("roar")});
    const Racer* d = seeker();
    const auto& racers = main()->racers();
    for (size_t i = 0; i < racers.size(); ++i) {
        const Racer* r = racers[i];
        if (!r || r == d || r->out || is_caught(*r)) continue;
        // Movement over 0.8 m/s gives a hider away even when it creeps in a bush, where up to 3.2
        // m/s would otherwise stay hidden. A repeated roar resets the 3 s rather than adding to
        // it.
        if (glm::length(r->global_position() - d->global_position()) < ROAR_R && flat_len(r->velocity) > ROAR_MOVING) {
            spotted[static_cast<int>(i)] = SPOT_TIME;
        }
    }
}

// The caller must skip racers already caught, since a second call would list one twice.
void LevelHide::catch_racer(int i) {
    Racer* r = racer_at(i);
    if (!r) return;
    const double t = main()->race_time();
    caught.emplace_back(i, t);
    // emplace() keeps the first time: caught at 30 s, freed and caught again at 50 s, a racer has
    // 50 in `caught` and 30 here.
    ever_caught.emplace(i, t);
    Random& shared = *context().rng;
    const float x = static_cast<float>(shared.randf_range(-1.2, 1.2));
    const float z = static_cast<float>(shared.randf_range(-1.2, 1.2));
    r->respawn_at(CAGE + glm::vec3(x, 0.6f, z));
    _play("bonk", -2.0f);
    if (_local(*r)) main()->toast(tr("Prins! Asteapta sa te elibereze cineva de la buton"));
    net_emit({Value("caught")});
}

// The hold must be unbroken: one step without a valid presser or with an empty cage sets it back
// to zero. The time belongs to the button, not the racer, so another free hider can carry it on.
void LevelHide::_rescue_step(double delta) {
    const Plate* plate = button.get();
    const Racer* presser = plate ? plate->presser.get() : nullptr;
    if (plate && plate->pressed && !caught.empty() && presser && !is_dino(*presser) && !is_caught(*presser)) {
        _rescue += delta;
        if (_rescue >= RESCUE_TIME) free_all();
        return;
    }
    _rescue = 0.0;
}

void LevelHide::free_all() {
    const size_t n = caught.size();
    for (size_t k = 0; k < n; ++k) {
        const float a = TAU * static_cast<float>(k) / static_cast<float>(std::max<size_t>(n, 1));
        if (Racer* r = racer_at(caught[k].first)) {
            // The freed land on a 1.5 m ring round (8, 7), outside the cage and about 3 m from the
            // button, spaced evenly so they don't stack.
            r->respawn_at(CAGE + glm::vec3(-6.0f + 1.5f * std::sin(a), 0.6f, -7.0f + 1.5f * std::cos(a)));
        }
    }
    // Cleared only after the loop, which still reads the indices; `ever_caught` keeps its record.
    caught.clear();
    _rescue = 0.0;
    _play("powerup", -2.0f);
    if (main()) main()->toast(tr("Cei prinsi au fost eliberati!"));
    net_emit({Value("free")});
}

void LevelHide::_play(std::string_view name, float db) const {
    const Main* m = main();
    if (m && m->services().sound) m->services().sound->play(name, db, 1.0f);
}

// The brain holds a reference to this level, so it must not outlive it.
std::unique_ptr<Brain> LevelHide::make_brain(Main& m, double skill) {
    return std::make_unique<HideBrain>(m, *this, skill);
}

std::unique_ptr<LevelBase> make_level_hide() { return std::make_unique<LevelHide>(); }
