#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "engine/core/random.h"
#include "engine/render/material.h"

// What an emitter makes. Angles in degrees, times in seconds, lengths in metres; colours sRGB.
struct ParticleSettings {
    int amount = 8;
    float lifetime = 1.0f;
    float preprocess = 0.0f;      // simulated at once before the first frame
    bool one_shot = false;        // one cycle of emission, then emitting turns off
    float explosiveness = 0.0f;   // 0: spread over the lifetime, 1: all at the cycle start
    bool local_coords = false;    // particles follow later moves of the emitter
    glm::vec3 emission_box{0.0f};  // half extents around the emitter
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float spread = 45.0f;         // half angle of the cone around `direction`
    float initial_velocity = 1.0f;
    float velocity_random = 0.0f;  // share taken off at random
    glm::vec3 gravity{0.0f, -9.8f, 0.0f};
    float damping = 0.0f;          // speed lost per second
    float angular_velocity = 0.0f;  // spin of the quad about the view axis
    float angular_velocity_random = 0.0f;
    glm::vec4 color{1.0f};
    float hue_variation = 0.0f;    // hue turned at random by up to this share of the wheel
    float scale = 1.0f;
    float scale_random = 0.0f;
    // (life share, factor) points, linear between them; empty is a constant 1.
    std::vector<glm::vec2> scale_curve;
    float quad_size = 0.1f;  // edge of the camera-facing square
    // Texture, colour and transparency of the quads; drawn unshaded. None: plain white.
    MaterialPtr material;
};

// One particle, in the emitter's space when `local_coords`, else in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float age = 0.0f;
    float size = 0.0f;   // edge now, after scale and curve
    float base_scale = 1.0f;
    float angle = 0.0f;  // radians
    float spin = 0.0f;   // radians per second
    bool alive = false;
};

// A CPU particle emitter drawn as camera-facing quads, one draw call for the whole emitter. It
// draws from its own generator, never from the game's.
class Particles : public Node3D {
public:
    explicit Particles(std::string name = {});

    ParticleSettings& settings() { return _settings; }
    const ParticleSettings& settings() const { return _settings; }
    bool is_emitting() const { return _emitting; }
    void set_emitting(bool on);
    void set_seed(uint64_t seed) { _rng.set_seed(seed); }
    // Starts over with the current settings: no particles, pre-simulation due again.
    void restart();

    void process(double delta) override;
    // Advances by `seconds` in steps no longer than 1/30 s.
    void advance(double seconds);

    const std::vector<Particle>& particles() const { return _particles; }
    int alive_count() const;
    // The factor of the scale curve at `life` (0 to 1).
    float curve_at(float life) const;
    bool casts_shadow() const { return false; }

private:
    void _step(float dt);
    void _emit(Particle& p, const glm::mat4& world);
    glm::vec3 _random_direction(glm::vec3 axis);
    float _randf() { return static_cast<float>(_rng.randf()); }

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    Random _rng{0x5eed};
    float _time = 0.0f;  // since the first cycle began
    bool _emitting = true;
    bool _preprocessed = false;
};
