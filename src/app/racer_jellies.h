#pragma once

#include <functional>
#include <memory>

#include "bubble/bubble_seams.h"
#include "engine/render/texture.h"

class Clock;
class Image;
class MeshCache;
class PhysicsWorld;
class SoundSink;

// The bubble scene's jellies as the round engine's racers: each a racer with its physics step
// off, under a holder that the scene places and a turn node that it turns and squashes, so the
// racer's own pose stays still while its eyes, blinking and ground shadow run on. The floor is a
// static box in the world layer, where the shadows fall.
class RacerJellies final : public JellyMaker {
public:
    struct Parts {
        PhysicsWorld& physics;
        Random& rng;  // the racers' own draws, never the bubble game's generator
        const Clock& clock;
        SoundSink& sound;
        MeshCache* meshes = nullptr;
        bool draw = true;  // false without a renderer: racers with no drawn body
        bool hq = false;
        bool googly_eyes = true;
        std::function<TextureHandle(const Image&)> make_texture{};
    };

    explicit RacerJellies(Parts parts) : _p(std::move(parts)) {}

    Jelly make(Node3D& parent, const JellySpec& spec) override;
    Value random_look(Random& rng) override;
    void add_floor(Node3D& parent, glm::vec3 centre, glm::vec3 size) override;

private:
    Parts _p;
};
