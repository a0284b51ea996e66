// Seating the racers of a round: one per seat still in the show, each with its brain.
#include <algorithm>
#include <numeric>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "round/brains/brain.h"
#include "round/brains/player_brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/racer/racer_visual.h"
#include "round/services/session.h"
#include "round/show/round_plan.h"

namespace {

constexpr double MAX_SKILL = 0.99;

}  // namespace

// Needs the level and physics in place. Each racer is handed to the node tree by add(), while
// _racers and _player keep plain pointers to it, so the racers must outlive those entries.
void Main::_spawn_racers() {
    _step("spawn");
    if (!_level || !_svc.physics) return;
    // Shuffled after the re-seed, so the order differs between peers; clients take positions from
    // the host's snapshots.
    std::vector<size_t> order(_level->spawn_points.size());
    std::iota(order.begin(), order.end(), size_t{0});
    _svc.rng->shuffle(std::span<size_t>(order));
    const std::span<const RosterEntry> roster = _svc.plan->roster();
    size_t k = 0;
    for (int seat : _svc.plan->alive()) {
        if (seat < 0 || static_cast<size_t>(seat) >= roster.size()) {
            zlog::warn("round", strf("seat %d outside the roster skipped", seat));
            continue;
        }
        bool is_player = false;
        std::unique_ptr<Racer> made = _make_racer(seat, is_player);
        Racer* r = add(std::move(made));
        // k advances only for racers really made, so a skipped seat uses up no spawn point.
        r->set_position(_spawn_point(k++, order));
        r->update_transform();
        _give_brain(*r, seat, is_player);
        if (is_player && !_player) _player = r;
        _racers.push_back(r);
        if (_svc.net->is_dedicated()) r->set_processing(false);
    }
    // With no local player the first racer stands in, so that code reading player() has someone to
    // follow. In a network session this also makes the peer a spectator, except under autotest.
    if (!_player && !_racers.empty()) {
        _player = _racers.front();
        _spectator = _svc.net->active() && !_autotest;
    }
}

void Main::add_racer(Racer& r) {
    _racers.push_back(&r);
    if (r.is_player && !_player) _player = &r;
}

// Drops the pointers only; the racer nodes are not destroyed here.
void Main::clear_racers() {
    _racers.clear();
    _player = nullptr;
}

std::unique_ptr<Racer> Main::_make_racer(int seat, bool& is_player) {
    const RosterEntry& e = _svc.plan->roster()[static_cast<size_t>(seat)];
    auto r = std::make_unique<Racer>(*_svc.physics, *_svc.rng, *_svc.clock, *_svc.sound);
    r->main = this;
    const Session& net = *_svc.net;
    // In a session the seat's peer id decides, not the roster's is_player flag. An autotest host
    // claims no player, so its own seat falls through to a bot in _give_brain.
    is_player = net.active() ? (e.peer == net.my_id() && (_net_client || !_autotest)) : e.is_player;
    r->is_player = is_player;
    r->racer_name = _svc.plan->display_name(e);
    r->color = glm::vec4(e.rgb(), 1.0f);
    r->skin = e.skin;
    r->look = e.look.to_value();
    r->roster_idx = seat;
    if (_svc.draw_racers && !net.is_dedicated()) {
        RacerVisualOptions vo;
        vo.meshes = _svc.meshes;
        vo.clock = _svc.clock;
        vo.googly_eyes = _svc.googly_eyes;
        vo.hq = _svc.gfx->hq();
        vo.glyphs = _svc.name_glyphs;
        vo.make_texture = _svc.make_texture;
        vo.seed = _svc.plan->level_seed();
        r->add(std::make_unique<RacerVisual>(*r, std::move(vo)));
    }
    return r;
}

// The order of the cases matters: mirroring clients leave first, then the local player, then
// remote peers. What remains, including seats with peer 0, becomes a bot.
void Main::_give_brain(Racer& r, int seat, bool is_player) {
    const RosterEntry& e = _svc.plan->roster()[static_cast<size_t>(seat)];
    if (_net_client) {
        // Clients only mirror the host: no brain, no body, no own step.
        r.set_collision_layer(0);
        r.set_physics_processing(false);
        return;
    }
    if (is_player) {
        // The controller holds this brain as its child and the racer only points to it, unlike the
        // brains passed to own_brain. Without input the player's racer gets none.
        if (_svc.input) r.brain = add(std::make_unique<PlayerBrain>(*_svc.input));
        return;
    }
    if (_svc.net->active() && e.peer != 0 && e.peer != _svc.net->my_id()) {
        // A remote player's racer follows that peer's input; without a session it stands.
        r.own_brain(_svc.net->make_remote_brain(e.peer));
        return;
    }
    // The cap applies after the bonus: skill 0.9 with a bonus of 0.2 gives 0.99, not 1.1.
    r.own_brain(_level->make_brain(*this, std::min(MAX_SKILL, e.skill + _svc.plan->skill_bonus())));
    r.is_bot = true;
}

glm::vec3 Main::_spawn_point(size_t k, const std::vector<size_t>& order) {
    if (order.empty()) {
        if (_spawn_wraps++ == 0) zlog::warn("round", "level has no spawn points; racers start at (0, 1, 0)");
        return NO_SPAWN_POINT;
    }
    if (k >= order.size() && _spawn_wraps++ == 0) {
        zlog::warn("round", strf("level has %zu spawn points for more racers; reusing them", order.size()));
    }
    // Wraps round when racers outnumber points: with 4 points the fifth racer (k = 4) takes
    // order[0] again. The shared _spawn_wraps counter limits the warning to the first such case.
    return _level->spawn_points[order[k % order.size()]];
}
