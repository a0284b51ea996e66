/*
 * Builds a fenced island with barrels and runs a game of tag around a ball with a burning fuse.
 * The central state is holder, an index into the main object's racers or -1; it is changed through
 * _set_holder, which keeps the speed bonus in step. physics_process waits out the gap, has
 * give_ball pick a holder, burns the fuse, and ends in pass_to on a touch or explode at zero,
 * after which the gap starts again. net_level carries the holder and the fuse, while the events
 * add the sounds and the blast. process() draws the ball and spark from that state and plays the
 * ticking.
 */
#include "levels/party/potato/level_potato.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "hazards/bomb.h"
#include "hazards/hazard_env.h"
#include "kit/mesh_cache.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/arena_shared/arena_solids.h"
#include "levels/party/arena_bot/tag_brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_world.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

constexpr float TAU = 6.2831853f;
constexpr int MAX_BARREL_TRIES = 400;
constexpr float BOOM_DELAY = 0.02f;

}  // namespace

void LevelPotato::build() {
    _world();
    _island();
    _fence();
    // The spawn points first: no barrel may stand on one.
    for (int i = 0; i < 8; ++i) {
        const float a = TAU * static_cast<float>(i) / 8.0f + 0.2f;
        // The ring keeps 5.5 m inside the island's edge; with R = 20 the points lie 14.5 m from
        // the centre.
        spawn_points.push_back({std::sin(a) * (R - 5.5f), 0.5f, std::cos(a) * (R - 5.5f)});
    }
    cp(0.0f, {0.0f, 1.0f, 0.0f});
    _barrels();
    _ball();
    _scenery();
}

void LevelPotato::_world() {
    v = LevelWorld::choose(context());
    // Seeding comes before the first draw from rng, so R and the barrels follow from the seed. A
    // draw added ahead of them would change the layout of every world.
    LevelWorld::seed(rng, v, SEED_BASE, SEED_STEP);
    const ThemeColors& t = Themes::pick(v);
    C_SAND = t.floor;
    C_SAND2 = t.floor2;
    C_SEA = t.water;
    C_WOOD = t.wood;
    // The island, fence, spawn ring and barrels are all sized from R, so _world() has to run
    // before them.
    R = static_cast<float>(rng.randf_range(18.0, 23.0));
    LevelWorld::apply(*this, ID, v);
}

void LevelPotato::_island() {
    // The sea is drawn only: a racer off the island sinks through it to the fall line.
    for (int i = 0; i < 5; ++i) {
        for (int k = 0; k < 5; ++k) {
            const glm::vec4 c = (i + k) % 2 == 0 ? C_SEA : glm::vec4(glm::vec3(C_SEA) * 0.9f, 1.0f);
            // Twenty-five tiles of 18 m, centred from -36 to 36, cover a square 90 m wide.
            box({18.0f * static_cast<float>(i - 2), 18.0f * static_cast<float>(k - 2)}, -1.4f, {18.0f, 1.0f, 18.0f}, c,
                false);
        }
    }
    disc({0.0f, 0.0f}, 0.0f, R, ISLAND_H, C_SAND, true, 32);
}

void LevelPotato::_fence() {
    // One box's share of the circumference plus 0.2 m, so neighbours overlap and leave no gap at
    // the joints.
    const float len = TAU * R / static_cast<float>(FENCE_BOXES) + 0.2f;
    for (int k = 0; k < FENCE_BOXES; ++k) {
        const float a = TAU * static_cast<float>(k) / static_cast<float>(FENCE_BOXES);
        // The box is 0.5 thick and its centre 0.25 inside R, which puts the middle of its outer
        // face on the island's rim.
        const glm::vec3 at{std::sin(a) * (R - 0.25f), FENCE_H * 0.5f, std::cos(a) * (R - 0.25f)};
        ArenaSolids::box(*this, at, {len, FENCE_H, 0.5f}, a, "rail");
    }
}

void LevelPotato::_barrels() {
    int tries = 0;
    // The goal is drawn anew on every pass, before tries is looked at, so moving the draw out of
    // the condition would shift all later values from rng. Below 8 barrels the loop goes on and at
    // 13 it stops, unless the 400 tries run out first on a crowded island.
    while (static_cast<int64_t>(barrels.size()) < rng.randi_range(8, 13) && tries < MAX_BARREL_TRIES) {
        ++tries;
        const float a = TAU * static_cast<float>(rng.randf());
        // The distance is uniform along the radius, not over the area, so barrels gather toward
        // the middle. The 2.5 m minimum keeps their centres off the island's centre.
        const float d = static_cast<float>(rng.randf_range(2.5, R - 3.5));
        const glm::vec3 p{std::sin(a) * d, 0.0f, std::cos(a) * d};
        const bool free = std::none_of(barrels.begin(), barrels.end(), [&](const Obstacle& b) {
            return glm::length(b.pos - p) < BARREL_GAP;
        });
        // A racer placed or revived on a spawn point must not start inside a barrel.
        const bool off_spawns = std::none_of(spawn_points.begin(), spawn_points.end(), [&](glm::vec3 s) {
            return std::hypot(s.x - p.x, s.z - p.z) < SPAWN_CLEAR;
        });
        // A rejected spot has still used up a try and two draws.
        if (!free || !off_spawns) continue;
        barrels.push_back({p, BARREL_R});
        ArenaSolids::cylinder(*this, p + glm::vec3(0.0f, BARREL_H * 0.5f, 0.0f), BARREL_R, BARREL_H, "barrel");
    }
}

void LevelPotato::_ball() {
    auto* holder_node = make_child<Node3D>("cannonball");
    Props p(Props::Options{.single = true});
    p.sphere({0.0f, 0.0f, 0.0f}, BALL_R, C_BALL, 14, 9);
    p.sphere({-0.2f, 0.22f, 0.3f}, 0.12f, {0.55f, 0.55f, 0.6f, 1.0f}, 6, 4);
    p.cyl({0.0f, BALL_R - 0.05f, 0.0f}, 0.09f, 0.07f, 0.25f, {0.35f, 0.3f, 0.25f, 1.0f}, 8);
    p.commit(*holder_node);
    auto* spark = holder_node->make_child<Node3D>("spark");
    spark->set_position({0.0f, 0.84f, 0.0f});
    Props g(Props::Options{.single = true});
    g.sphere({0.0f, 0.0f, 0.0f}, 1.0f, C_SPARK, 8, 5);
    g.commit(*spark, true);
    // The spark's mesh has radius 1, so its scale is its radius in metres; process() relies on
    // this when it flickers between 0.14 and 0.26.
    spark->set_scale(glm::vec3(0.2f));
    holder_node->hide();
    ball = holder_node;
    _spark = spark;
}

int LevelPotato::_index_of(const Racer* r) const {
    if (!main() || !r) return -1;
    const auto& racers = main()->racers();
    const auto it = std::find(racers.begin(), racers.end(), r);
    return it == racers.end() ? -1 : static_cast<int>(it - racers.begin());
}

// Null when nobody holds the ball or when the index no longer fits the racer list, so callers test
// the result instead of holder.
Racer* LevelPotato::holder_racer() const {
    if (!main() || holder < 0 || holder >= static_cast<int>(main()->racers().size())) return nullptr;
    return main()->racers()[static_cast<size_t>(holder)];
}

bool LevelPotato::_local(int i) const {
    const Main* m = main();
    if (!m || i < 0 || i >= static_cast<int>(m->racers().size())) return false;
    const Racer* r = m->racers()[static_cast<size_t>(i)];
    return r == m->player() && r->is_player;
}

bool LevelPotato::is_it(const Racer& r) const { return holder >= 0 && holder_racer() == &r; }

double LevelPotato::fuse_base(int racers_in) {
    // Two racers or fewer give 7 s, five give 9 s, eight or more give 11 s.
    return ArenaParts::lerp(7.0, 11.0, std::clamp((racers_in - 2) / 6.0, 0.0, 1.0));
}

void LevelPotato::_set_holder(int i) {
    // The old holder's speed has to be reset before holder changes, because holder_racer() looks
    // it up through that index. Passing -1 takes the ball out of play.
    if (Racer* old = holder_racer()) old->speed_mult = 1.0f;
    holder = i;
    if (Racer* now = holder_racer()) now->speed_mult = HOLDER_SPEED;
}

void LevelPotato::physics_process(double delta) {
    if (!ArenaParts::running(*this)) return;
    _from_t -= delta;
    const Racer* h = holder_racer();
    if (!h || h->out) {
        if (holder >= 0) _set_holder(-1);
        _gap -= delta;
        if (_gap <= 0.0) give_ball();
        return;
    }
    fuse -= delta;
    // The fuse is tested before the touches, so a ball that runs out in this step can't be handed
    // on in it.
    if (fuse <= 0.0) {
        explode();
        return;
    }
    const auto& racers = main()->racers();
    for (size_t i = 0; i < racers.size(); ++i) {
        const Racer* b = racers[i];
        const int bi = static_cast<int>(i);
        // The racer who just gave the ball is skipped while _from_t lasts; otherwise two racers
        // still in contact would swap it back in the next step.
        if (bi == holder || !b || b->out || (bi == _from && _from_t > 0.0)) continue;
        const glm::vec3 d = b->global_position() - h->global_position();
        if (std::abs(d.y) < TOUCH_UP && std::hypot(d.x, d.z) < TOUCH) {
            pass_to(bi);
            // The loop has to end here, since h is no longer the holder; if several racers touch
            // at once, the first in the list takes the ball.
            return;
        }
    }
}

void LevelPotato::give_ball() {
    std::vector<int> in;
    const auto& racers = main()->racers();
    for (size_t i = 0; i < racers.size(); ++i) {
        if (racers[i] && !racers[i]->out) in.push_back(static_cast<int>(i));
    }
    // With one racer left there is nobody to pass to, so no ball appears; _gap stays spent and the
    // check repeats each step.
    if (in.size() <= 1) return;
    Random& shared = *context().rng;
    const int pick = in[shared.below(static_cast<uint32_t>(in.size()))];
    // With five racers in, the base of 9 s becomes 7.65 to 10.8 s. The full length is kept because
    // process() needs it to tell how much of the fuse is left.
    _fuse_len = fuse_base(static_cast<int>(in.size())) * shared.randf_range(0.85, 1.2);
    fuse = _fuse_len;
    _from = -1;
    _from_t = 0.0;
    _set_holder(pick);
    _play("fire", -6.0f);
    net_emit({Value("new")});
}

void LevelPotato::pass_to(int b) {
    Racer* giver = holder_racer();
    Racer* taker = main()->racers()[static_cast<size_t>(b)];
    // The giver must be saved before _set_holder overwrites holder. The fuse is left alone, so the
    // ball keeps burning across passes.
    _from = holder;
    _from_t = NO_BACK;
    glm::vec3 d = taker->global_position() - giver->global_position();
    d.y = 0.0f;
    const float l = glm::length(d);
    // Two racers at the same spot have no direction between them; the zero vector avoids a
    // division by zero and leaves just the upward knock.
    const glm::vec3 out = l > 1e-4f ? d / l : glm::vec3(0.0f);
    taker->knock(out * 2.5f + glm::vec3(0.0f, 2.0f, 0.0f));
    _set_holder(b);
    _play("pop", -2.0f);
    if (_local(b)) main()->toast(tr("Ai ghiuleaua! Da-o mai departe!"));
    net_emit({Value("pass")});
}

void LevelPotato::explode() {
    Racer* r = holder_racer();
    if (!r) return;
    const glm::vec3 p = r->global_position();
    _boom_at(p, true);
    _set_holder(-1);
    // The holder is cleared first, so the racer is hurt with its normal speed restored. p was read
    // earlier, so the blast and the event share one position.
    main()->hurt(*r);
    _gap = GAP;
    net_emit({Value("boom"), Value(p.x), Value(p.y), Value(p.z)});
}

void LevelPotato::_boom_at(glm::vec3 p, bool host) {
    auto* bomb = make_child<Bomb>(HazardEnv::from(context()));
    bomb->set_position(p);
    bomb->setup(BOOM_DELAY, host);
    // The bomb serves for its blast alone, after a 0.02 s delay, so its falling ball is hidden.
    if (Node3D* falling = bomb->ball.get()) falling->hide();
}

void LevelPotato::process(double delta) {
    if (!std::isfinite(delta) || delta < 0.0) return;
    const Racer* h = holder_racer();
    Node3D* b = ball.get();
    const bool shown = h && !h->out;
    // Visibility is set before the early return, otherwise the ball would stay in view after its
    // holder is cleared.
    if (b) b->set_visible(shown);
    if (!shown) return;
    // The share of the fuse left, from 1 when fresh to 0. The 0.1 floor matters because a snapshot
    // may carry a length of 0.
    const double k = std::clamp(fuse / std::max(_fuse_len, 0.1), 0.0, 1.0);
    // The flicker draws on the level's own generator: the shared one's sequence must not depend
    // on how many frames a peer draws.
    if (Node3D* s = _spark.get()) s->set_scale(glm::vec3(static_cast<float>(rng.randf_range(0.14, 0.26))));
    _tick -= delta;
    if (_tick <= 0.0) {
        // The ticks close up from 0.7 s apart to 0.12 s; at half a fuse they are 0.41 s apart.
        _tick = ArenaParts::lerp(0.12, 0.7, k);
        _play("tick", _local(holder) ? -6.0f : -14.0f);
    }
    if (b) {
        b->set_global_position(h->global_position() + glm::vec3(0.0f, BALL_UP, 0.0f));
        const Main* m = main();
        const double now = m && m->services().clock ? m->services().clock->now() : 0.0;
        // The ball pulses nearly five times a second, and the swelling grows as the fuse burns:
        // none when fresh, up to 1.25 times its size at the end.
        b->set_scale(glm::vec3(static_cast<float>(1.0 + (1.0 - k) * 0.25 * (0.5 + 0.5 * std::sin(30.0 * now)))));
    }
}

void LevelPotato::_play(std::string_view name, float db) const {
    const Main* m = main();
    if (m && m->services().sound) m->services().sound->play(name, db, 1.0f);
}

std::optional<std::string> LevelPotato::live_status(const Racer& r) const {
    return is_it(r) ? std::string("[color=#ff9a3a]GHIULEA[/color]") : std::string();
}

std::string LevelPotato::status_text() const {
    const Racer* h = holder_racer();
    if (!h) return tr("Ghiuleaua vine...");
    if (main() && h == main()->player() && h->is_player) return tr("AI GHIULEAUA! Atinge pe cineva!");
    return strf(tr("Fugi de %s!").c_str(), h->racer_name.c_str());
}

std::string LevelPotato::center_text() const {
    if (!_local(holder) || !(fuse < 3.0)) return {};
    // Rounding up makes 2.3 s show as 3 and 0.4 s as 1.
    return strf("%d", static_cast<int>(std::ceil(std::max(fuse, 0.0))));
}

Value LevelPotato::net_level() const { return Value(Value::Array{Value(holder), Value(fuse), Value(_fuse_len)}); }

void LevelPotato::net_level_set(const Value& values) {
    static constexpr EventArg LEVEL[] = {ArenaParts::ANY, {.min = -MAX_FUSE, .max = MAX_FUSE}, {.min = 0.0, .max = MAX_FUSE}};
    const auto n = level_events::numbers(values, LEVEL);
    // One bad number rejects the whole snapshot, so holder and fuse don't end up from different
    // states.
    if (!n) return;
    const double i = (*n)[0];
    const int count = main() ? static_cast<int>(main()->racers().size()) : 0;
    // Outside the racers (or not whole) clears the holder.
    const bool valid = i >= 0.0 && i < count && i == std::floor(i);
    const int now = valid ? static_cast<int>(i) : -1;
    // An index such as 1.5, or one past the racers, has become -1 by now. Going through
    // _set_holder moves the speed bonus on this peer too.
    if (now != holder) _set_holder(now);
    fuse = (*n)[1];
    _fuse_len = (*n)[2];
}

void LevelPotato::net_event(const Value::Array& args) {
    static const LevelEvents<LevelPotato> EVENTS(
        ID, {{"new", {}, &LevelPotato::_on_new},
             {"pass", {}, &LevelPotato::_on_pass},
             {"boom", {ArenaParts::COORD, ArenaParts::COORD, ArenaParts::COORD}, &LevelPotato::_on_boom}});
    EVENTS.dispatch(*this, args);
}

void LevelPotato::_on_new(const EventValues& /*e*/) { _play("fire", -8.0f); }

void LevelPotato::_on_pass(const EventValues& /*e*/) { _play("pop", -4.0f); }

void LevelPotato::_on_boom(const EventValues& e) { _boom_at({e.num(0), e.num(1), e.num(2)}, false); }

std::unique_ptr<Brain> LevelPotato::make_brain(Main& m, double skill) {
    return std::make_unique<TagBrain>(m, *this, skill);
}

std::unique_ptr<LevelBase> make_level_potato() { return std::make_unique<LevelPotato>(); }
