// Hide-and-seek's texts, results, tail and network mirror.
#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/hide/level_hide.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"
#include "round/services/keys.h"
#include "round/services/sound_sink.h"

namespace {

// Rounding up keeps a countdown at 1 until the time is really spent: 0.2 gives 1 and 0.0 gives 0.
// A negative time is clamped first, so it also shows 0.
int whole_up(double t) { return static_cast<int>(std::ceil(std::max(t, 0.0))); }

}  // namespace

// A racer counts while neither the seeker, nor out, nor in the cage. Null entries are skipped, and
// without a round the count is 0.
int LevelHide::alive_count() const {
    const Main* m = main();
    if (!m) return 0;
    int n = 0;
    for (const Racer* r : m->racers()) n += r && !is_dino(*r) && !r->out && !is_caught(*r) ? 1 : 0;
    return n;
}

std::optional<std::string> LevelHide::hud_rank() const { return strf(tr("Ascunsi: %d").c_str(), alive_count()); }

// Marks the caged hiders out in the order they were caught, then perhaps the seeker. The sort
// works on a copy, so the order of caught itself is kept, and it is stable, so equal times stay in
// list order.
void LevelHide::before_results() {
    Main* m = main();
    if (!m) return;
    const int hiders = static_cast<int>(m->racers().size()) - 1;
    std::vector<std::pair<int, double>> order = caught;
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [i, t] : order) {
        Racer* r = racer_at(i);
        // A racer who is already out has an out time of its own; skipping it keeps that time and
        // avoids a second record_out.
        if (!r || r->out) continue;
        r->out = true;
        r->out_time = static_cast<float>(std::max(0.0, t));
        m->record_out(*r);
    }
    Racer* d = seeker();
    // The seeker goes out when fewer than half the hiders are in the cage. Doubling the catches
    // avoids a rounded half: with 7 hiders, 3 catches give 6 < 7 and the seeker is out, while 4
    // give 8 and it stays in.
    if (d && !d->out && static_cast<int>(caught.size()) * 2 < hiders) {
        d->out = true;
        d->out_time = static_cast<float>(m->race_time());
        m->record_out(*d);
    }
}

std::optional<std::string> LevelHide::result_text(const Racer& r) const {
    if (is_dino(r)) return strf(tr("DINO: a prins %d").c_str(), caught_count());
    // This test must stand before the one on out, because before_results marks captives out and
    // they would otherwise lose their cage text.
    if (is_caught(r)) return tr("prins (in cusca)");
    // A hider who fell off the meadow keeps the round's own text.
    if (r.out) return std::nullopt;
    const int i = index_of(r);
    // ever_caught keeps racer indices, so a hider who was caged and freed again can be told from
    // one who was not caught.
    return ever_caught.count(i) > 0 ? tr("eliberat!") : tr("neprins!");
}

std::optional<std::string> LevelHide::live_status(const Racer& r) const {
    if (is_dino(r)) return std::string("[color=#7dff4d]DINO[/color]");
    if (is_caught(r)) return tr("prins");
    return std::string();
}

std::string LevelHide::status_text() const {
    const Main* m = main();
    const Racer* me = m ? m->player() : nullptr;
    if (!me) return {};
    const Racer* d = seeker();
    if (!d) {
        const auto& racers = m->racers();
        if (racers.empty()) return {};
        const double now = m->services().clock ? m->services().clock->now() : 0.0;
        // While there is no seeker the name shown changes every 110 ms. With 4 racers, 500 ms
        // gives step 4 and wraps round to racer 0.
        const auto ms = static_cast<int64_t>(std::max(0.0, now) * 1000.0);
        const Racer* shown = racers[static_cast<size_t>((ms / 110) % static_cast<int64_t>(racers.size()))];
        return strf(tr("Cine e Dino?  %s").c_str(), shown->racer_name.c_str());
    }
    if (phase == 0) {
        if (d == me) return strf(tr("Numeri... %d").c_str(), whole_up(phase_t));
        return strf(tr("Ascunde-te! Dino numara: %d").c_str(), whole_up(phase_t));
    }
    if (d == me) return strf(tr("Prinde-i pe toti! (in cusca: %d)").c_str(), caught_count());
    if (is_caught(*me)) return tr("In cusca... cineva sa stea pe buton!");
    // Being hidden is tested before merely standing in a bush, so the crouch hint below goes only
    // to a player whom the bush does not hide yet.
    if (hidden(*me)) return me->crouching ? tr("Ghemuit in tufis: te poti furisa incet") : tr("Esti ascuns. Nu te misca!");
    if (in_bush(*me) && !me->crouching) {
        const RoundServices& s = m->services();
        // Without an input service the key names fall back to those of a pad.
        const KeyPlatform platform = s.input ? Keys::platform(*s.os, *s.input, false) : KeyPlatform::PAD;
        return Keys::t(tr("Ghemuieste-te (X / JOS) ca sa te ascunzi mai bine"), platform, *s.translator);
    }
    return strf(tr("Dino te cauta! In cusca: %d").c_str(), caught_count());
}

std::string LevelHide::center_text() const {
    const Main* m = main();
    const Racer* d = seeker();
    if (!m || !d) return {};
    // The seeker's name has the first two seconds to itself. After that only the others see the
    // big count, for the last four seconds of phase 0: a phase_t of 3.2 shows 4.
    if (m->race_time() < 2.0) return strf(tr("DINO: %s!").c_str(), d->racer_name.c_str());
    if (phase == 0 && m->player() != d && phase_t < 4.0) return strf("%d", whole_up(phase_t));
    return {};
}

void LevelHide::process(double /*delta*/) {
    Node3D* tail = _tail.get();
    const Racer* d = seeker();
    if (!tail || !d) return;
    const Main* m = main();
    const double t = m && m->services().clock ? m->services().clock->now() : 0.0;
    // A client keeps every racer's velocity at rest.
    const float s = m && m->net_client() ? 0.0f : std::hypot(d->velocity.x, d->velocity.z);
    // Speed quickens the swing and widens it. At rest it reaches 0.25 rad; the width stops growing
    // at speed 8, where it is 0.25 + 0.05 × 8 = 0.65 rad.
    const float swing = std::sin(static_cast<float>(t) * (6.0f + s)) * (0.25f + 0.05f * std::min(s, 8.0f));
    tail->set_rotation({0.0f, swing, 0.0f});
}

// The layout is phase, phase_t, dino, then one flag per racer in list order. A null racer still
// sends 0, since dropping it would shift the flags after it. net_level_set reads the same
// positions.
Value LevelHide::net_level() const {
    Value::Array out{Value(phase), Value(phase_t), Value(dino)};
    if (const Main* m = main()) {
        for (const Racer* r : m->racers()) out.emplace_back(r && is_caught(*r) ? 1.0 : 0.0);
    }
    return Value(std::move(out));
}

void LevelHide::net_level_set(const Value& values) {
    static constexpr EventArg LEVEL[] = {
        {.min = 0.0, .max = 1.0}, {.min = -MAX_PHASE_T, .max = MAX_PHASE_T}, ArenaParts::ANY};
    const auto n = level_events::numbers(values, LEVEL);
    if (!n) return;
    const std::vector<double>& a = *n;
    // The cage flags are checked whole before any is taken.
    if (!std::all_of(a.begin() + 3, a.end(), [](double x) { return std::isfinite(x); })) return;
    phase = static_cast<int>(a[0]);
    phase_t = a[1];
    const Main* m = main();
    const int count = m ? static_cast<int>(m->racers().size()) : 0;
    // The seeker is taken once, while none is set here, and only if the number is a whole index
    // into the racers. A sent -1 therefore changes nothing.
    if (dino < 0 && a[2] >= 0.0 && a[2] < count && a[2] == std::floor(a[2])) _make_dino(static_cast<int>(a[2]));
    caught.clear();
    // Taking the smaller count keeps the loop inside both lists when the sender has more or fewer
    // racers. The subtraction relies on the three leading values being there.
    const size_t flags = std::min(static_cast<size_t>(count), a.size() - 3);
    for (size_t i = 0; i < flags; ++i) {
        // Only the fact of being caught is sent, not the time, so each entry gets 0.0.
        if (a[i + 3] > 0.5) caught.emplace_back(static_cast<int>(i), 0.0);
    }
}

void LevelHide::net_event(const Value::Array& args) {
    // The table is static, so it is built on the first event and reused. All three events carry no
    // arguments and only play a sound; the cage itself follows net_level_set.
    static const LevelEvents<LevelHide> EVENTS(ID, {{"roar", {}, &LevelHide::_on_roar},
                                                    {"caught", {}, &LevelHide::_on_caught},
                                                    {"free", {}, &LevelHide::_on_free}});
    EVENTS.dispatch(*this, args);
}

void LevelHide::_on_roar(const EventValues& /*e*/) { _play("growl", -4.0f); }

void LevelHide::_on_caught(const EventValues& /*e*/) { _play("bonk", -6.0f); }

void LevelHide::_on_free(const EventValues& /*e*/) { _play("powerup", -4.0f); }
