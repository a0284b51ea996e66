#pragma once

class Main;
class MeshCache;
class PhysicsWorld;
class Random;
class SoundSink;
struct LevelContext;

// What every hazard is handed at creation: the round controller and the services it acts through.
struct HazardEnv {
    Main* main = nullptr;             // the round controller; null when a hazard runs on its own
    PhysicsWorld* physics = nullptr;  // null: meshes only, no bodies and no areas
    Random* rng = nullptr;            // the global generator; null: draws give the middle of their range
    SoundSink* sound = nullptr;       // null: silent
    MeshCache* meshes = nullptr;      // the shared cache; null: meshes and materials of its own

    // A level's hazards: main, physics and generator of the level, sound of the round.
    [[nodiscard]] static HazardEnv from(const LevelContext& ctx);
    // The round controller's own extras.
    [[nodiscard]] static HazardEnv from(Main& main);
};
