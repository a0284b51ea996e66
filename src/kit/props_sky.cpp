// Sea, sky and space props of the builder.
#include "kit/props.h"

#include <cmath>

#include "kit/prop_catalogue.h"

using namespace prop_kit;

// pos is the centre of the hull, not its keel: 0.45 s of hull lies below it, so a pos at water
// level leaves the boat half sunk.
void Props::boat(glm::vec3 pos, float s, glm::vec4 col, float yaw, glm::vec4 sail) {
    sphere(pos, 1.0f * s, col, 10, 4, {0.6f, 0.45f, 1.6f}, yawed(yaw));
    box(pos + up(0.15f * s), glm::vec3(1.1f, 0.1f, 2.8f) * s, lightened(col, 0.3f), yawed(yaw));
    cyl(pos, 0.06f * s, 0.06f * s, 3.0f * s, rgb(0.5f, 0.35f, 0.2f), 5);
    box(pos + up(1.8f * s) + turned({0.0f, 0.0f, -0.1f}, yaw), glm::vec3(0.05f, 2.0f, 1.5f) * s, sail, yawed(yaw));
}

// The size is fixed and pos is the middle of the float. The upper ball, centred at 1.45, covers
// the end of the pole at 1.4.
void Props::buoy(glm::vec3 pos, glm::vec4 col) {
    sphere(pos, 0.6f, col, 8, 4, {1.0f, 0.8f, 1.0f});
    cyl(pos, 0.08f, 0.05f, 1.4f, rgb(0.9f, 0.9f, 0.9f), 5);
    sphere(pos + up(1.45f), 0.15f, col, 5, 3);
}

void Props::balloon(glm::vec3 pos, glm::vec4 col) {
    sphere(pos, 0.6f, col, 8, 5, {1.0f, 1.2f, 1.0f});
    // The string hangs from 2.2 to 0.7 below pos, and its upper end just enters the balloon, whose
    // underside is 0.72 down.
    cyl(pos - up(2.2f), 0.02f, 0.02f, 1.5f, rgb(0.9f, 0.9f, 0.9f), 3, glm::vec3(0.0f), false);
}

void Props::air_balloon(glm::vec3 pos, float s, std::span<const glm::vec4> cols) {
    const glm::vec4 white(1.0f);
    // Colours repeat when there are fewer than asked for: with three, k = 7 takes cols[1]. The
    // empty case must be tested first, since the remainder by a size of zero is undefined.
    const auto colour = [&](size_t k) { return cols.empty() ? white : cols[k % cols.size()]; };
    // Eight four-sided gores turned by 45-degree steps overlap into a striped envelope.
    for (int k = 0; k < 8; ++k) {
        sphere(pos + up(3.0f * s), 2.0f * s, colour(static_cast<size_t>(k)), 4, 6, {1.0f, 1.15f, 1.0f},
               yawed(TAU * static_cast<float>(k) / 8.0f));
    }
    cyl(pos + up(0.6f * s), 0.9f * s, 0.4f * s, 0.6f * s, darkened(colour(0), 0.2f));
    box(pos, glm::vec3(0.9f, 0.7f, 0.9f) * s, rgb(0.6f, 0.42f, 0.25f));
    for (const float x : {-0.4f, 0.4f}) {
        for (const float z : {-0.4f, 0.4f}) {
            const glm::vec3 c(x, 0.0f, z);
            // A rope starts inside the basket near a corner and spreads to 1.6 times that offset,
            // from 0.4 s to 0.64 s, on its way up to 1.3 s.
            segment(pos + c * s + up(0.3f * s), pos + 1.6f * c * s + up(1.3f * s), 0.03f * s,
                    rgb(0.4f, 0.3f, 0.2f));
        }
    }
}

void Props::planet(glm::vec3 pos, float r, glm::vec4 col, std::optional<glm::vec4> ring) {
    sphere(pos, r, col, 14, 8);
    // The ring is a flat disc passing through the planet, which hides its inner part. Without a
    // ring colour none is added.
    if (ring) cyl(pos - up(0.05f), 1.9f * r, 1.9f * r, 0.1f, *ring, 20, {0.4f, 0.0f, 0.2f});
}

void Props::rocket(glm::vec3 pos, float h, glm::vec4 col, glm::vec4 fin) {
    cyl(pos, 0.12f * h, 0.12f * h, 0.7f * h, col, 10);
    // The nose starts where the hull ends with the same radius, and 0.7 h plus 0.3 h make the full
    // height.
    cyl(pos + up(0.7f * h), 0.12f * h, 0.0f, 0.3f * h, fin, 10);
    sphere(pos + glm::vec3(0.0f, 0.5f * h, 0.11f * h), 0.05f * h, rgb(0.4f, 0.75f, 1.0f), 6, 3);
    for (int i = 0; i < 3; ++i) {
        const float a = TAU * static_cast<float>(i) / 3.0f;
        // A fin spans 0.08 h to 0.22 h from the axis, so its inner edge is buried in the hull of
        // radius 0.12 h.
        box(pos + glm::vec3(0.15f * h * std::sin(a), 0.08f * h, 0.15f * h * std::cos(a)),
            {0.08f, 0.2f * h, 0.14f * h}, fin, yawed(a));
    }
}
