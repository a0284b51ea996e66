/*
 * Holds the constants that the racer's movement, push and reaction code reads. Speeds written as
 * factors multiply the run speed, times are in seconds and angles in radians.
 */
#pragma once

#include <glm/glm.hpp>

// The racer's fixed numbers beside the named constants of `Racer`.
namespace racer_tuning {

// Capsules: radius, middle length, centre height above the feet.
inline constexpr float CAPSULE_RADIUS = 0.4f;
inline constexpr float STAND_MIDDLE = 0.45f;
inline constexpr float STAND_CENTRE = 0.65f;
inline constexpr float CROUCH_MIDDLE = 0.01f;
inline constexpr float CROUCH_CENTRE = 0.41f;
// Matches the height gained by standing: the tops lie at 0.65 + 0.225 + 0.4 = 1.275 and 0.41 +
// 0.005 + 0.4 = 0.815. Change it together with the capsules.
inline constexpr float HEADROOM_TEST = 0.46f;

inline constexpr float KNOCK_STUN = 0.55f;
inline constexpr float RESPAWN_PROTECT = 1.2f;
inline constexpr float BOOST_FACTOR = 1.55f;
inline constexpr float SLIDE_TIME = 0.45f;
// Lies between crouch speed, 4.125, and run speed, 7.5, so crouching again from a crouched walk
// starts no slide.
inline constexpr float SLIDE_MIN_SPEED = 5.0f;
inline constexpr float CROUCH_SPEED = 0.55f;
inline constexpr float SLIDE_SPEED = 1.3f;
inline constexpr float GUM_JUMP = 0.55f;
inline constexpr float SNAP_LENGTH = 0.3f;
inline constexpr float JUMP_MAX_RISE = 1.0f;
inline constexpr float AIR_DIVE_UP = 2.5f;
inline constexpr float ICE_JUMP_CUT = 0.3f;
inline constexpr float FALL_VOICE_SPEED = -14.0f;
inline constexpr float FIRE_STEER_MIN = 0.3f;

// Braking and steering rates in m/s².
inline constexpr float DIVE_BRAKE = 14.0f;
// Low enough to keep a frozen racer sliding: over 2.2 s the floor takes off 4.4 m/s, the air 1.1.
inline constexpr float ICE_BRAKE_FLOOR = 2.0f;
inline constexpr float ICE_BRAKE_AIR = 0.5f;
inline constexpr float FLAT_BRAKE = 20.0f;
inline constexpr float STUN_ACCEL_FLOOR = 10.0f;
inline constexpr float STUN_ACCEL_AIR = 3.0f;

inline constexpr float PUSH_POSE_TIME = 0.25f;
inline constexpr float PUSH_MAX_DY = 1.2f;
inline constexpr float PUSH_MIN_DIST = 0.01f;
// Cones are cosines, so a larger number is narrower: 0.35 is about 69 degrees to each side, the
// bots' 0.5 is 60.
inline constexpr float PUSH_CONE = 0.35f;
inline constexpr float PUSH_UP = 4.5f;
inline constexpr float BOT_PUSH_PERIOD = 0.5f;
inline constexpr float BOT_PUSH_CONE = 0.5f;
// Drawn per check, not per second; 0.07 at two checks a second means about one push in seven
// seconds beside a target.
inline constexpr double BOT_PUSH_CHANCE = 0.07;
inline constexpr double BOT_PUSH_CHANCE_RACE = 0.03;

inline constexpr float CUE_RANGE = 10.0f;
inline constexpr float VOICE_RANGE = 12.0f;
inline constexpr float OTHER_CUE_DB = -12.0f;
inline constexpr float OTHER_VOICE_DB = -9.0f;
inline constexpr double OWN_VOICE_GAP = 1.0;
inline constexpr double OTHER_VOICE_GAP = 2.5;

// Pose targets and blend rates.
inline constexpr glm::vec3 KNOCK_SCALE{1.3f, 0.7f, 1.3f};
inline constexpr glm::vec3 JUMP_SCALE{0.8f, 1.25f, 0.8f};
inline constexpr glm::vec3 LAND_SCALE{1.25f, 0.78f, 1.25f};
inline constexpr glm::vec3 PUSH_SCALE{0.85f, 0.9f, 1.35f};
inline constexpr glm::vec3 CROUCH_SCALE{1.18f, 0.62f, 1.18f};
// Blend rates are per second and multiplied by the step: 10 closes a sixth of the gap in 1/60 s.
inline constexpr float SCALE_RATE = 10.0f;
inline constexpr float YAW_RATE = 12.0f;
inline constexpr float TILT_RATE = 14.0f;
inline constexpr float YAW_MIN_SPEED = 0.6f;
// Negative tilts lean forward, positive ones back.
inline constexpr float TILT_DIVE = -1.35f;
inline constexpr float TILT_PUSH = -0.45f;
inline constexpr float TILT_STUN = 0.6f;

}  // namespace racer_tuning
