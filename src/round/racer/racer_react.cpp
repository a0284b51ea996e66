/*
 * Handles what happens to a racer from outside, knocks, status effects and respawns, and the
 * sounds that go with them. These calls only write velocity, timers and pose, and the next physics
 * step acts on them. Cues and voice lines share the rule that the local player is always in range
 * and others are heard only near that player, but only voice lines have a waiting time.
 */
#include "round/racer/racer.h"

#include <array>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer_tuning.h"
#include "round/services/sound_sink.h"

namespace rt = racer_tuning;

namespace {

struct EffectSound {
    std::string_view cue;
    std::string_view voice;
};

// By effect number; every voice line is said for sure.
constexpr std::array<EffectSound, 5> EFFECT_SOUNDS = {{
    {"", ""},
    {"splat", "hit"},
    {"slice", "hit"},
    {"fire", "fire"},
    {"freeze", "freeze"},
}};

float frac(float x) { return x - std::floor(x); }

bool is_finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// The impulse replaces the velocity instead of adding to it. A non-finite one is refused, as it
// would spread into the position.
void Racer::knock(glm::vec3 impulse) {
    if (protect > 0.0f || finished || !is_finite(impulse)) return;
    velocity = impulse;
    stun = rt::KNOCK_STUN;
    dive_time = 0.0f;
    pose.scale = rt::KNOCK_SCALE;
    cue("hit");
    say("hit", 0.45);
}

void Racer::effect(int kind, double time) {
    // This range check is what makes `kind` a valid index into both effect tables.
    if (kind < FX_FLAT || kind > FX_ICE) return;
    if (finished || out || (protect > 0.0f && kind != FX_FIRE)) return;
    // Fire and ice cancel out: the racer ends with neither, and the arriving effect's cue plays at
    // a higher pitch.
    if ((kind == FX_FIRE && fx == FX_ICE) || (kind == FX_ICE && fx == FX_FIRE)) {
        fx = FX_NONE;
        fx_t = 0.0f;
        cue(kind == FX_ICE ? "freeze" : "fire", 1.4f);
        return;
    }
    fx = kind;
    // Zero, negative and non-finite times, including the default of -1, fall back to the table, so
    // ice then lasts 2.2 s.
    fx_t = time > 0.0 && std::isfinite(time) ? static_cast<float>(time) : FX_TIME[static_cast<size_t>(kind)];
    // Must end the dive, since `_horizontal` tests a dive before ice and flattening.
    dive_time = 0.0f;
    const EffectSound& s = EFFECT_SOUNDS[static_cast<size_t>(kind)];
    cue(s.cue);
    say(s.voice);
}

int Racer::voice_set() const {
    const Value& v = look["v"];
    return v.is_nil() ? 1 : static_cast<int>(std::clamp<int64_t>(v.as_int().value_or(1), 0, 4));
}

void Racer::say(std::string_view event, double chance) {
    const double now = _clock.now();
    // The gap is checked before the draw and starts only when a line is really played, so a failed
    // draw or a distant racer does not use it up.
    if (now < _voice_t) return;
    if (_rng.randf() > chance) return;
    const int set = voice_set();
    // Gives each roster place a steady pitch of its own: index 3 yields 1.11, so a spread of 0.11
    // and a pitch of about 0.955 in the worded sets.
    const float spread = frac(static_cast<float>(std::abs(roster_idx)) * 0.37f);
    const float pitch = set <= 0 ? 0.85f + 0.35f * spread : 0.94f + 0.14f * spread;
    if (is_player) {
        _voice_t = now + rt::OWN_VOICE_GAP;
        _sound.voice(set, event, 0.0f, pitch, true);
        return;
    }
    const Racer* player = main ? main->player() : nullptr;
    if (!player || glm::distance(player->global_position(), global_position()) > rt::VOICE_RANGE) return;
    _voice_t = now + rt::OTHER_VOICE_GAP;
    _sound.voice(set, event, rt::OTHER_VOICE_DB, pitch, false);
}

void Racer::cue(std::string_view name, float pitch) {
    if (is_player) {
        _sound.play(name, 0.0f, pitch);
        return;
    }
    const Racer* player = main ? main->player() : nullptr;
    if (!player || glm::distance(player->global_position(), global_position()) > rt::CUE_RANGE) return;
    const float jitter = static_cast<float>(_rng.randf_range(0.9, 1.2));
    _sound.play(name, rt::OTHER_CUE_DB, pitch * jitter);
}

// Each call counts as a fall. The effect is dropped without leaving soot, and the protection set
// here also keeps a newly burning racer from running off by itself.
void Racer::respawn_at(glm::vec3 pos) {
    set_global_position(pos);
    update_transform();
    velocity = glm::vec3(0.0f);
    stun = 0.0f;
    dive_time = 0.0f;
    fx_t = 0.0f;
    sticky = 0.0f;
    fx = FX_NONE;
    protect = rt::RESPAWN_PROTECT;
    falls += 1;
    if (is_player) _sound.play("splash", 0.0f, 1.0f);
    pose.yaw = 0.0f;
    pose.tilt = 0.0f;
}
