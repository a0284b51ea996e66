/*
 * Runs a game of tag in which slimed maps a racer's index to the time it was caught. On the host,
 * physics_process picks the first slimers, holds them through the head start, puts fallen racers
 * back and turns touches into slime. The host's catches go through slime(), which also plays the
 * sound and sends the event, while received events and level arrays go straight to mark(). Both
 * end in mark(), where the map, the catch order and the racer's looks change together. The catch
 * order then settles the live ranking and the results.
 */
#include "levels/party/tag/level_tag.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/mesh_instance.h"
#include "engine/ui/translator.h"
#include "kit/props.h"
#include "levels/party/arena_bot/tag_brain.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "round/controller/round_controller.h"
#include "round/level/level_events.h"
#include "round/racer/racer.h"
#include "round/racer/racer_visual.h"
#include "round/services/sound_sink.h"

namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
constexpr double CHOOSE_FROM = -0.5;  // the last half second of the countdown
constexpr size_t TWO_FROM = 6;        // racers from which two start slimed
// One spot for each first slimer, so _first_slimers may not pick more than two.
constexpr glm::vec3 FIRST_SPOTS[] = {{0.0f, 0.5f, 2.6f}, {0.0f, 0.5f, -2.6f}};
constexpr float TOUCH_H = 1.3f;
constexpr float KNOCK_OUT = 3.0f;
constexpr float KNOCK_UP = 2.5f;
constexpr float PUT_BACK_Y = 1.0f;
constexpr float SLOWER = 0.96f;
constexpr float TINT = 0.75f;
// This has to lie between CLEAN and STARTING, or a starting slimer would be read as clean.
constexpr double SLIMED_FROM = -1.5;  // level-array numbers above this are slime times
constexpr int MAX_INDEX = 255;
constexpr std::string_view GREEN_TAG = "[color=#7dff4d]verde[/color]";

}  // namespace

std::unique_ptr<LevelBase> make_level_tag() { return std::make_unique<LevelTag>(); }

std::unique_ptr<Brain> LevelTag::make_brain(Main& main, double skill) {
    return std::make_unique<TagBrain>(main, *this, skill);
}

double LevelTag::_now() const {
    const Main* m = main();
    return m ? m->race_time() : 0.0;
}

bool LevelTag::_is_local(const Racer& r) const {
    const Main* m = main();
    return m && m->player() == &r && r.is_player;
}

// The index is the racer's identity in slimed, in _order and in network messages, so the order of
// racers() must stay fixed during a round and agree on both ends. It is -1 for a racer not in the
// list, and racer_at is the way back.
int LevelTag::index_of(const Racer& r) const {
    const Main* m = main();
    if (!m) return -1;
    const auto& all = m->racers();
    const auto it = std::find(all.begin(), all.end(), &r);
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

Racer* LevelTag::racer_at(int i) const {
    const Main* m = main();
    if (!m || i < 0 || static_cast<size_t>(i) >= m->racers().size()) return nullptr;
    return m->racers()[static_cast<size_t>(i)];
}

bool LevelTag::is_it(const Racer& r) const { return slimed.contains(index_of(r)); }

std::optional<double> LevelTag::slime_time(const Racer& r) const {
    const auto it = slimed.find(index_of(r));
    return it == slimed.end() ? std::nullopt : std::optional<double>(it->second);
}

void LevelTag::physics_process(double /*delta*/) {
    const Main* m = main();
    // The host alone decides who is slimed.
    if (!m || m->net_client()) return;
    _first_slimers();
    // The first slimers are picked above this check because that happens in the countdown, before
    // the round runs. Rules come before touches, so put-back racers are tested at their new place.
    if (!m->running()) return;
    _racer_rules();
    _touches();
}

void LevelTag::_first_slimers() {
    const Main* m = main();
    const std::vector<Racer*>& all = m->racers();
    // A filled map means the choice has been made, so this acts once. With fewer than two racers
    // nobody is slimed.
    if (!slimed.empty() || all.size() < 2 || !(m->race_time() > CHOOSE_FROM)) return;
    // A copy is shuffled, since the original order gives the racers their indices.
    std::vector<Racer*> drawn = all;
    if (Random* shared = context().rng) shared->shuffle(std::span(drawn));
    // Two racers give one slimer and six give two. The size - 1 limit leaves at least one racer to
    // chase.
    const size_t n = std::min(all.size() >= TWO_FROM ? size_t{2} : size_t{1}, all.size() - 1);
    for (size_t i = 0; i < n; ++i) {
        Racer& r = *drawn[i];
        r.set_global_position(FIRST_SPOTS[i]);
        r.velocity = glm::vec3(0.0f);
        // mark() is called directly, so there is no splat, toast or event. Other machines learn of
        // these slimers from the level array.
        mark(r, STARTING);
        _held[index_of(r)] = {FIRST_SPOTS[i].x, FIRST_SPOTS[i].z};
    }
}

void LevelTag::_racer_rules() {
    const double now = _now();
    for (Racer* r : main()->racers()) {
        if (!r || r->out) continue;
        const std::optional<double> t = slime_time(*r);
        // A negative time marks a starting slimer. Those caught later have real times and are not
        // held.
        if (t && *t < 0.0 && now < HEAD_START) _hold(*r);
        if (r->global_position().y >= FALL_Y) continue;
        Random* shared = context().rng;
        const float a = shared ? static_cast<float>(shared->randf_range(0.0, TAU)) : 0.0f;
        const glm::vec3 back = clear_of_stems({std::sin(a) * PUT_BACK_R, PUT_BACK_Y, std::cos(a) * PUT_BACK_R});
        r->respawn_at(back);
        // A held slimer that falls is held at its new place. Otherwise the next _hold would pull
        // it back to its first spot.
        if (const auto held = _held.find(index_of(*r)); held != _held.end()) held->second = {back.x, back.z};
        // Falling off costs a clean racer its cleanness, while a slimed one is only put back.
        if (!t) slime(*r);
    }
}

// A starting slimer counts to three on the spot: no way of its own, and back where it stands,
// since the step it runs after this one would still carry it a little each time.
void LevelTag::_hold(Racer& r) {
    r.velocity.x = 0.0f;
    r.velocity.z = 0.0f;
    const auto it = _held.find(index_of(r));
    if (it == _held.end()) return;
    const glm::vec3 p = r.global_position();
    // _held stores x and z in a two-part vector, so its y is the world z. The height is left alone
    // so the racer can still settle on the floor.
    r.set_global_position({it->second.x, p.y, it->second.y});
}

void LevelTag::_touches() {
    const double now = _now();
    if (now < HEAD_START) return;
    const std::vector<Racer*>& all = main()->racers();
    for (Racer* a : all) {
        if (!a || a->out) continue;
        const std::optional<double> ta = slime_time(*a);
        // A fresh slimer can't pass it on for FRESH seconds. This also stops a chain in one step:
        // a racer caught earlier in this loop has an age of zero.
        if (!ta || now - *ta < FRESH) continue;
        for (Racer* b : all) {
            // is_it is asked again for each pair, so a racer touched by two slimers in the same
            // step is caught and knocked once.
            if (!b || b->out || b == a || is_it(*b)) continue;
            const glm::vec3 d = b->global_position() - a->global_position();
            const glm::vec3 flat(d.x, 0.0f, d.z);
            const float len = glm::length(flat);
            // Height and ground distance are tested apart, so a racer 1.3 or more above a slimer
            // escapes even when right over it.
            if (std::abs(d.y) >= TOUCH_H || len >= TOUCH) continue;
            slime(*b);
            // Straight on top of each other there is no way away: push toward +z.
            const glm::vec3 away = len > 1e-4f ? flat / len : glm::vec3(0.0f, 0.0f, 1.0f);
            b->knock(away * KNOCK_OUT + glm::vec3(0.0f, KNOCK_UP, 0.0f));
        }
    }
}

void LevelTag::slime(Racer& r) {
    if (is_it(r)) return;
    mark(r, _now());
    const bool local = _is_local(r);
    if (Main* m = main()) {
        m->services().sound->play("splat", local ? -2.0f : -8.0f, 1.0f);
        if (local) m->toast(tr("Te-au manjit! Acum prinde-i tu!"));
    }
    net_emit({Value("slime"), Value(static_cast<double>(index_of(r)))});
}

// The first mark wins. A repeated event, or a level array that follows one, changes neither the
// time nor the order, and the colour isn't mixed toward SLIME a second time. A racer missing from
// the list is refused, so -1 never becomes a key.
void LevelTag::mark(Racer& r, double t) {
    const int i = index_of(r);
    if (i < 0 || slimed.contains(i)) return;
    slimed[i] = t;
    _order.push_back(i);
    r.speed_mult = SLOWER;
    const glm::vec3 tinted = glm::mix(glm::vec3(r.color), glm::vec3(SLIME), TINT);
    r.color = glm::vec4(tinted, r.color.a);
    _blob(r);
}

// Looks only: a racer without a visual is still slimed, just without the blob. It hangs on the
// visual node and so follows the racer's movements.
void LevelTag::_blob(Racer& r) const {
    RacerVisual* look = RacerVisual::of(r);
    Node3D* visual = look ? look->visual() : nullptr;
    if (!visual) return;
    Props p(Props::Options{.single = true});
    p.sphere({0.0f, 1.18f, 0.0f}, 0.34f, SLIME, 12, 6, {1.2f, 0.55f, 1.2f});
    for (int k = 0; k < 5; ++k) {
        const float a = TAU * static_cast<float>(k) / 5.0f + 0.4f;
        // Drips alternate between two heights, though with five of them the last and the first,
        // which are neighbours, match.
        const float y = k % 2 == 0 ? 1.0f : 0.85f;
        p.sphere({std::sin(a) * 0.36f, y, std::cos(a) * 0.36f}, 0.09f, SLIME, 8, 4, {1.0f, 1.6f, 1.0f});
    }
    if (MeshInstance* blob = p.commit(*visual)) {
        blob->set_name("slime_blob");
        blob->own_material().roughness = 0.15f;
    }
}

void LevelTag::net_event(const Value::Array& args) {
    static const LevelEvents<LevelTag> EVENTS(
        ID, {{"slime", {{.min = 0.0, .max = MAX_INDEX, .whole = true}}, &LevelTag::_on_slime}});
    EVENTS.dispatch(*this, args);
}

void LevelTag::_on_slime(const EventValues& e) {
    Racer* r = racer_at(e.whole(0));
    // The event check allows indices up to 255, so one beyond the real list can still arrive and
    // is dropped here.
    if (!r) return;
    // The receiver stamps its own clock, since the event carries only the index.
    mark(*r, _now());
    if (const Main* m = main()) m->services().sound->play("splat", -8.0f, 1.0f);
}

// One number for each racer, in index order: the time it was slimed, or CLEAN. The place in the
// array is the only link to the racer.
Value LevelTag::net_level() const {
    Value::Array a;
    const Main* m = main();
    if (!m) return Value(a);
    a.reserve(m->racers().size());
    for (size_t i = 0; i < m->racers().size(); ++i) {
        const auto it = slimed.find(static_cast<int>(i));
        a.emplace_back(it == slimed.end() ? CLEAN : it->second);
    }
    return Value(std::move(a));
}

void LevelTag::net_level_set(const Value& v) {
    const Main* m = main();
    if (!m) return;
    size_t len = 0;
    // The numbers may come as a general array or as packed floats, so the length is taken from
    // whichever form is present.
    if (const Value::Array* a = v.as_array()) len = a->size();
    if (const Value::Floats* f = v.as_floats()) len = f->size();
    const size_t n = std::min(len, m->racers().size());
    const std::vector<EventArg> rules(n, EventArg{.min = CLEAN, .max = ArenaParts::MAX_CLOCK});
    const auto x = level_events::numbers(v, rules);
    if (!x) return;
    for (size_t i = 0; i < n; ++i) {
        // Clean entries are skipped, not applied, so a snapshot can add slimers but can't clean
        // anyone.
        if ((*x)[i] <= SLIMED_FROM) continue;
        if (Racer* r = racer_at(static_cast<int>(i))) mark(*r, (*x)[i]);
    }
}

int LevelTag::alive_count() const {
    const Main* m = main();
    if (!m) return 0;
    int n = 0;
    for (const Racer* r : m->racers()) n += r && !r->out && !is_it(*r) ? 1 : 0;
    return n;
}

void LevelTag::before_results() {
    Main* m = main();
    if (!m) return;
    // Goes from the first caught to the last. Starting slimers have negative times, which become
    // 0. Clean racers are not recorded as out.
    for (const int i : _order) {
        Racer* r = racer_at(i);
        if (!r || r->out) continue;
        r->out = true;
        r->out_time = static_cast<float>(std::max(0.0, slimed[i]));
        m->record_out(*r);
    }
}

std::vector<Racer*> LevelTag::live_sort(const std::vector<Racer*>& rank) {
    std::vector<Racer*> out;
    for (Racer* r : rank) {
        if (r && !is_it(*r)) out.push_back(r);
    }
    // Clean racers keep their given order and the slimed follow, latest catch first. If A was
    // caught before B and C is clean, the result is C, B, A.
    for (auto it = _order.rbegin(); it != _order.rend(); ++it) {
        if (Racer* r = racer_at(*it)) out.push_back(r);
    }
    return out;
}

std::optional<std::string> LevelTag::live_status(const Racer& r) const {
    if (!is_it(r)) return std::nullopt;
    return std::string(GREEN_TAG);
}

std::optional<std::string> LevelTag::result_text(const Racer& r) const {
    const std::optional<double> t = slime_time(r);
    if (!t) return tr("curat!");
    if (*t < 0.0) return tr("a inceput manjit");
    // The cast drops the fraction, so 12.9 s reads as 12. Negative starting times have already
    // returned above.
    return trf(*context().translator, "prins la %d s", static_cast<int>(*t));
}

std::string LevelTag::status_text() const {
    const Main* m = main();
    const Racer* p = m ? m->player() : nullptr;
    if (!p) return {};
    const bool green = is_it(*p);
    // The text changes at HEAD_START, the moment holding ends and touches begin to count.
    if (m->race_time() < HEAD_START) return tr(green ? "Numeri pana la 3..." : "Cei verzi numara pana la 3... FUGI!");
    return tr(green ? "Esti manjit: prinde-i pe ceilalti!" : "Fugi de cei verzi!");
}
