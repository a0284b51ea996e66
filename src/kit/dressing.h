#pragma once

#include <functional>

#include <glm/glm.hpp>

class Node;
class Props;
class Random;

// The dressing the arenas share: their still scenery's two builders, streaks on the water, clouds
// round the arena, small sandy islets and gulls. Every draw is made in a fixed order, whether or
// not the decor is drawn.
namespace dressing {

// A level's still scenery: `draw` fills a lit builder and a glowing (unshaded) one, then both are
// committed to `holder`, the lit one first, so every level's nodes come in the same order.
void still_scenery(Node& holder, Props lit, Props glow, const std::function<void(Props& lit, Props& glow)>& draw);

// A draw in [a, b]; the middle without a generator.
[[nodiscard]] float rnd(Random* rng, double a, double b);
// The point `radius` from the centre at that bearing (0 along +z), at height y.
[[nodiscard]] glm::vec3 at_bearing(float bearing, float radius, float y);

// Thin boxes on the water at random bearings and distances, turned `turn` from their bearing.
struct Streaks {
    int count = 0;
    float near = 0.0f;
    float far = 0.0f;
    double len_min = 1.5;
    double len_max = 3.5;
    float y = 0.0f;
    float width = 0.22f;
    glm::vec4 color{1.0f};
    float turn = 0.0f;
};
// Three draws a streak: bearing, distance, length.
void sea_streaks(Props& p, Random* rng, const Streaks& s);

// Clouds at `count` even bearings from `phase`, each jittered; radius, height and size drawn.
struct CloudRing {
    int count = 0;
    float jitter = 0.3f;
    float near = 40.0f;
    float far = 60.0f;
    float low = 14.0f;
    float high = 22.0f;
    float size_min = 2.0f;
    float size_max = 3.5f;
    glm::vec4 even{1.0f};  // colour of the even clouds
    glm::vec4 odd{1.0f};
};
void cloud_ring(Props& p, Random* rng, const CloudRing& c);

// Clouds at random bearings: bearing, distance, height and size drawn, in that order.
struct CloudScatter {
    int count = 0;
    double near = 25.0;
    double far = 45.0;
    double low = 14.0;
    double high = 22.0;
    double size_min = 1.6;
    double size_max = 2.8;
};
void cloud_scatter(Props& p, Random* rng, const CloudScatter& c);

// A sandy islet at `c` (its water line): a sand disc, a grassy hill and a palm.
struct Islet {
    float r_bot = 4.5f;
    float r_top = 4.0f;
    glm::vec3 hill_at{0.0f, 0.2f, 0.0f};
    float hill_r = 2.6f;
    float hill_h = 2.2f;
    glm::vec4 sand{1.0f};
    glm::vec4 grass{1.0f};
};
void islet(Props& p, glm::vec3 c, const Islet& look, glm::vec3 palm_at, float palm_h, float palm_yaw);

// A white gull's body and wings at `at`, heading `yaw`.
void gull(Props& p, glm::vec3 at, float yaw);

}  // namespace dressing
