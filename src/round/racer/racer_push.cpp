/*
 * Finds who a push hits and decides when a bot wants to push. Both searches walk the racer list
 * and test distance and a cone around the facing direction, with tighter limits for bots. The bot
 * search only raises the push request; the action phase of the same step then runs the real push,
 * which makes its own search and knocks everyone it finds.
 */
#include "round/racer/racer.h"

#include "engine/core/random.h"
#include "round/controller/round_controller.h"
#include "round/controller/team_rules.h"
#include "round/level/level_base.h"
#include "round/racer/racer_tuning.h"
#include "round/services/sound_sink.h"

namespace rt = racer_tuning;

namespace {

// Horizontal offset from a to b.
glm::vec2 flat_offset(glm::vec3 a, glm::vec3 b) { return {b.x - a.x, b.z - a.z}; }

}  // namespace

void Racer::_push() {
    // Cooldown and pose start before the search, so a push that hits nobody costs just as much.
    push_cd = PUSH_CD;
    push_t = rt::PUSH_POSE_TIME;
    pose.scale = rt::PUSH_SCALE;
    if (!main) return;
    const glm::vec3 f = facing();
    const glm::vec2 f2(f.x, f.z);
    const glm::vec3 here = global_position();
    int hits = 0;
    for (Racer* other : main->racers()) {
        if (!other || other == this || other->out || other->finished || !other->is_visible()) continue;
        const glm::vec3 there = other->global_position();
        if (std::abs(there.y - here.y) > rt::PUSH_MAX_DY) continue;
        const glm::vec2 d = flat_offset(here, there);
        const float dist = glm::length(d);
        // The lower limit also protects the division below from a racer standing on the same spot.
        if (dist < rt::PUSH_MIN_DIST || dist > PUSH_RANGE) continue;
        const glm::vec2 u = d / dist;
        // The dot product of two unit vectors is a cosine: above 0.35 means within about 69
        // degrees either side of the facing.
        if (glm::dot(f2, u) <= rt::PUSH_CONE) continue;
        // Mixes the line to the target with the facing, then restores full length, so the strength
        // is 7.5 at any distance. The cone test above rules out the two cancelling to zero.
        const glm::vec2 dir = glm::normalize(u * 0.6f + f2 * 0.4f) * PUSH_FORCE;
        other->knock(glm::vec3(dir.x, rt::PUSH_UP, dir.y));
        ++hits;
        say("push", 0.5);
    }
    const Racer* player = main->player();
    const bool near = player && glm::distance(player->global_position(), here) <= rt::CUE_RANGE;
    if (!(is_player || near)) return;
    const float pitch = static_cast<float>(_rng.randf_range(0.9, 1.1));
    _sound.play(hits > 0 ? "bonk" : "dive", is_player ? -2.0f : rt::OTHER_CUE_DB, pitch);
}

void Racer::_bot_push(float delta) {
    _bot_push_t = std::max(0.0f, _bot_push_t - delta);
    // The period restarts only once the push cooldown is over, so checks come at most every half
    // second.
    if (_bot_push_t > 0.0f || !main || push_cd > 0.0f) return;
    _bot_push_t = rt::BOT_PUSH_PERIOD;
    LevelBase* level = main->level();
    double chance = level && level->mode == LevelMode::RACE ? rt::BOT_PUSH_CHANCE_RACE : rt::BOT_PUSH_CHANCE;
    TeamRules* team = level ? level->team_rules() : nullptr;
    const glm::vec3 f = facing();
    const glm::vec2 f2(f.x, f.z);
    const glm::vec3 here = global_position();
    for (Racer* other : main->racers()) {
        if (!other || other == this || other->out || other->finished) continue;
        if (team && team->is_teammate(*this, *other)) continue;
        const glm::vec2 d = flat_offset(here, other->global_position());
        const float dist = glm::length(d);
        // Bots judge from 0.2 closer than a push reaches, so a target drifting away is still
        // likely to be hit.
        if (dist < rt::PUSH_MIN_DIST || dist > PUSH_RANGE - 0.2f) continue;
        if (glm::dot(f2, d / dist) <= rt::BOT_PUSH_CONE) continue;
        // Only the first racer in the cone is considered, whatever the draw says.
        if (team) {
            // An urge from the team rules replaces the chance set by the level mode; without one
            // that chance stands.
            if (const auto urge = team->push_urge(*this, *other)) chance = *urge;
        }
        if (_rng.randf() < chance) want_push = true;
        return;
    }
}
