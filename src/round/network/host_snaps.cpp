/*
 * Reads the round into one Snapshot, with the racers in the order of main.racers(), by which the
 * client finds them again. Numbers out of range are clamped, and several states are folded into fx
 * and flags, which ClientMirror takes apart.
 */
#include "round/network/host_snaps.h"

#include <algorithm>
#include <utility>

#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"

Snapshot HostSnaps::make(const Main& main, int64_t round_no) {
    Snapshot s;
    s.round_no = round_no;
    s.race_time = main.race_time();
    // No snapshot goes out during the results: anything past the countdown is running.
    s.state = main.state() == Main::State::COUNTDOWN ? 0 : 1;
    s.first_finish_t = main.first_finish_t();
    s.racers.reserve(main.racers().size());
    for (const Racer* r : main.racers()) s.racers.push_back(racer(main, *r));
    if (main.level()) {
        s.net_state = main.level()->net_state();
        Value own = main.level()->net_level();
        // Without an array the level part stays empty, and ClientMirror::apply then skips
        // net_level_set.
        if (Value::Array* a = own.as_array()) s.level = std::move(*a);
    }
    return s;
}

SnapRacer HostSnaps::racer(const Main& main, const Racer& r) {
    // Held inside what a client accepts, so one odd number never costs the whole snapshot.
    auto held = [](glm::vec3 v, float limit) { return glm::clamp(v, glm::vec3(-limit), glm::vec3(limit)); };
    SnapRacer s;
    s.pos = held(r.global_position(), SnapRacer::POS_MAX);
    s.yaw = std::clamp(r.pose.yaw, -SnapRacer::ANGLE_MAX, SnapRacer::ANGLE_MAX);
    s.pitch = std::clamp(r.pose.tilt, -SnapRacer::ANGLE_MAX, SnapRacer::ANGLE_MAX);
    s.height = std::clamp(r.pose.scale.y, 0.05f, SnapRacer::SCALE_MAX);
    s.flags = flags(r);
    s.falls = std::clamp(r.falls, 0, SnapRacer::FALLS_MAX);
    const auto it = std::find(main.finish_order().begin(), main.finish_order().end(), &r);
    // The place counted from 0 for the winner, or -1 for a racer who has not finished.
    s.finish_idx = it == main.finish_order().end() ? -1 : static_cast<int>(it - main.finish_order().begin());
    // The effect stays in the last digit, so 10 can be added for sticky: effect 3 on a sticky
    // racer goes out as 13.
    s.fx = std::clamp(r.fx, 0, 4) + (r.sticky > 0.0f ? 10 : 0);
    s.vel = held(r.velocity, SnapRacer::VEL_MAX);
    return s;
}

int HostSnaps::flags(const Racer& r) {
    int f = 0;
    if (r.stun > 0.0f) f |= SnapRacer::STUNNED;
    if (r.out) f |= SnapRacer::OUT;
    if (r.finished) f |= SnapRacer::FINISHED;
    if (r.is_visible()) f |= SnapRacer::VISIBLE;
    if (r.is_on_floor()) f |= SnapRacer::ON_FLOOR;
    // The added 1 lets -1 lives fit without a sign: -1 goes out as 0 and 3 as 4. The clamp keeps
    // larger counts within the three bits.
    f |= std::clamp(r.lives + 1, 0, 7) << SnapRacer::LIVES_SHIFT;
    return f;
}
