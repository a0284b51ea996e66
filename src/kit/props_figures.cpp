// Figure and creature props of the builder.
#include "kit/props.h"

#include "kit/prop_catalogue.h"

using namespace prop_kit;

namespace {

const glm::vec4 PUPIL = rgb(0.05f, 0.05f, 0.05f);
const glm::vec4 DARK = rgb(0.1f, 0.1f, 0.1f);

}  // namespace

// The body is 0.66 s in half-height but centred at 0.55 s, so it sinks 0.11 s below pos and looks
// settled. It is round about the vertical, so yaw matters just for the eyes.
void Props::jelly(glm::vec3 pos, glm::vec4 col, float s, float yaw) {
    sphere(pos + up(0.55f * s), 0.6f * s, col, 8, 5, {1.0f, 1.1f, 1.0f});
    const glm::vec3 f = forward(yaw);
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 eye = pos + up(0.8f * s) + f * (0.45f * s) + right_of(yaw) * (side * 0.2f * s);
        sphere(eye, 0.17f * s, glm::vec4(1.0f), 6, 4);
        // The pupil reaches 0.12 + 0.08 = 0.2 s ahead of the eye's centre, past the eye's radius
        // of 0.17 s. With less offset it would vanish inside the white.
        sphere(eye + f * (0.12f * s), 0.08f * s, PUPIL, 5, 3);
    }
}

// The three balls overlap: the lowest ends at 1.55 s where the middle one starts at 1.27 s, and
// that one ends at 2.43 s where the head starts at 2.28 s.
void Props::snowman(glm::vec3 pos, float s, float yaw) {
    const glm::vec4 snow = rgb(0.96f, 0.97f, 1.0f);
    sphere(pos + up(0.75f * s), 0.8f * s, snow);
    sphere(pos + up(1.85f * s), 0.58f * s, snow);
    sphere(pos + up(2.7f * s), 0.42f * s, snow);
    const glm::vec3 f = forward(yaw);
    // The nose cone's axis is turned from up onto the forward direction.
    cyl(pos + up(2.7f * s) + f * (0.35f * s), 0.09f * s, 0.0f, 0.5f * s, rgb(1.0f, 0.5f, 0.1f), 6,
        {PI / 2.0f, yaw, 0.0f});
    for (const float side : {-1.0f, 1.0f}) {
        sphere(pos + up(2.85f * s) + f * (0.36f * s) + right_of(yaw) * (side * 0.15f * s), 0.06f * s, DARK, 4, 3);
    }
    const glm::vec4 hat = rgb(0.15f, 0.15f, 0.2f);
    cyl(pos + up(3.0f * s), 0.45f * s, 0.45f * s, 0.08f * s, hat, 10);
    // The crown starts at 3.05 s, inside the brim that ends at 3.08 s, so no seam opens between
    // them.
    cyl(pos + up(3.05f * s), 0.3f * s, 0.3f * s, 0.5f * s, hat, 10);
    // The scarf hides the joint between the middle ball and the head. At 2.3 s the middle ball is
    // about 0.37 s in radius, so a box of half-width 0.475 s encloses it.
    box(pos + up(2.3f * s), glm::vec3(0.95f, 0.18f, 0.95f) * s, rgb(0.85f, 0.15f, 0.2f));
}

// The camel has a fixed size. Humps, feet, neck and head are placed through turned(), so their
// positions follow yaw.
void Props::camel(glm::vec3 pos, float yaw, glm::vec4 col) {
    // Body and head keep their long axes along z at every yaw.
    sphere(pos + up(1.6f), 0.9f, col, 8, 5, {0.7f, 0.55f, 1.2f});
    for (const float z : {-0.35f, 0.35f}) sphere(pos + turned({0.0f, 2.05f, z}, yaw), 0.45f, col, 8, 4);
    for (const float x : {-0.3f, 0.3f}) {
        for (const float z : {-0.6f, 0.6f}) {
            const glm::vec3 foot = pos + turned({x, 0.0f, z}, yaw);
            segment(foot, foot + up(1.4f), 0.12f, col);
        }
    }
    const glm::vec3 neck = pos + turned({0.0f, 1.7f, 1.0f}, yaw);
    segment(neck, neck + turned({0.0f, 0.9f, 0.5f}, yaw), 0.17f, col);
    // The head is measured from the neck's foot, not its end: it lies 0.1 higher and 0.25 further
    // ahead than the neck's end, so it juts forward.
    sphere(neck + turned({0.0f, 1.0f, 0.75f}, yaw), 0.28f, col, 6, 4, {0.8f, 0.8f, 1.4f});
}

// Body and head are given the yaw as well as turned positions, because their stretched shapes
// would otherwise point along z at any heading.
void Props::reindeer(glm::vec3 pos, float s, float yaw, glm::vec4 col) {
    sphere(pos + up(1.3f * s), 0.75f * s, col, 8, 5, {0.6f, 0.6f, 1.2f}, yawed(yaw));
    for (const float x : {-0.25f, 0.25f}) {
        for (const float z : {-0.55f, 0.55f}) {
            const glm::vec3 foot = pos + turned(glm::vec3(x, 0.0f, z) * s, yaw);
            // The legs run up to 1.2 s, while the body's underside above them is near 1.05 s, so
            // their tops are buried in it.
            segment(foot, foot + up(1.2f * s), 0.09f * s, col);
        }
    }
    const glm::vec3 neck = pos + turned(glm::vec3(0.0f, 1.5f, 0.8f) * s, yaw);
    segment(neck, neck + turned(glm::vec3(0.0f, 0.6f, 0.25f) * s, yaw), 0.15f * s, col);
    const glm::vec3 head = neck + turned(glm::vec3(0.0f, 0.75f, 0.35f) * s, yaw);
    sphere(head, 0.28f * s, col, 6, 4, {0.8f, 0.8f, 1.4f}, yawed(yaw));
    // The head reaches 0.28 * 1.4 = 0.392 s ahead, so a nose centred at 0.38 s straddles its tip.
    sphere(head + turned(glm::vec3(0.0f, -0.05f, 0.38f) * s, yaw), 0.11f * s, rgb(1.0f, 0.1f, 0.1f));
    const glm::vec4 antler = rgb(0.85f, 0.75f, 0.55f);
    // An antler is a chain: the second, thinner piece starts at the point where the first ends.
    // The factor side mirrors the x offsets, so one set of numbers serves both antlers.
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 root = head + turned(glm::vec3(side * 0.15f, 0.2f, -0.1f) * s, yaw);
        const glm::vec3 mid = root + turned(glm::vec3(side * 0.3f, 0.5f, -0.1f) * s, yaw);
        segment(root, mid, 0.04f * s, antler);
        segment(mid, mid + turned(glm::vec3(side * 0.2f, 0.2f, 0.15f) * s, yaw), 0.03f * s, antler);
    }
}

// There is no yaw: the owl faces +z, and eyes, pupils and beak rely on that.
void Props::owl(glm::vec3 pos, float s, glm::vec4 col) {
    sphere(pos + up(0.7f * s), 0.55f * s, col, 8, 5, {1.0f, 1.3f, 0.9f});
    for (const float x : {-1.0f, 1.0f}) {
        sphere(pos + glm::vec3(x * 0.2f, 1.05f, 0.38f) * s, 0.2f * s, rgb(1.0f, 1.0f, 0.9f));
        // The pupil's front lies at 0.64 s and the eye's at 0.58 s, so the pupil stays visible.
        sphere(pos + glm::vec3(x * 0.2f, 1.05f, 0.55f) * s, 0.09f * s, DARK);
        cyl(pos + glm::vec3(x * 0.3f, 1.3f, 0.0f) * s, 0.08f * s, 0.0f, 0.3f * s, col, 4);
    }
    // Turning the cone by 0.6 PI, or 108 degrees, about x takes its tip from straight up to
    // forward and then 18 degrees below the horizontal, so the beak points slightly down.
    cyl(pos + glm::vec3(0.0f, 0.95f, 0.5f) * s, 0.06f * s, 0.0f, 0.18f * s, rgb(1.0f, 0.7f, 0.2f), 4,
        {0.6f * PI, 0.0f, 0.0f});
}

// pos is the body's centre, not its underside. The body reaches 0.6 s back and the tail's point
// sits at 0.5 s, so the two join inside the body.
void Props::fish(glm::vec3 pos, glm::vec4 col, float yaw, float s) {
    sphere(pos, 0.5f * s, col, 8, 5, {0.5f, 0.8f, 1.2f}, yawed(yaw));
    // The tail stands on its point and opens backward: local up turned onto -F.
    cyl(pos + turned({0.0f, 0.0f, -0.5f * s}, yaw), 0.0f, 0.4f * s, 0.4f * s, darkened(col, 0.15f), 3,
        {-PI / 2.0f, yaw, 0.0f});
    for (const float x : {-0.2f, 0.2f}) {
        // At this spot the body is about 0.17 s in half-width, so an eye centred 0.2 s out bulges
        // from the flank.
        sphere(pos + turned(glm::vec3(x, 0.12f, 0.4f) * s, yaw), 0.08f * s, PUPIL, 4, 3);
    }
}

void Props::bat(glm::vec3 pos, float s, float yaw, glm::vec4 col) {
    sphere(pos, 0.3f * s, col, 6, 4, {1.0f, 1.2f, 1.0f});
    for (const float side : {-1.0f, 1.0f}) {
        // The wing's inner end lies inside the body, which hides the joint. Giving the roll the
        // sign of the side lifts both outer tips into a shallow V.
        box(pos + turned(glm::vec3(side * 0.65f, 0.05f, 0.0f) * s, yaw), glm::vec3(0.9f, 0.05f, 0.5f) * s, col,
            {0.0f, yaw, side * 0.35f});
        cyl(pos + turned(glm::vec3(side * 0.12f, 0.25f, 0.0f) * s, yaw), 0.08f * s, 0.0f, 0.2f * s, col, 4);
    }
}

void Props::ghost(glm::vec3 pos, float s, float yaw, glm::vec4 col) {
    sphere(pos + up(1.2f * s), 0.6f * s, col);
    // The skirt ends at 1.2 s with a radius of 0.6 s, which are the head's centre height and
    // radius, so the sphere continues it without a step. Change these numbers together.
    cyl(pos + up(0.1f * s), 0.75f * s, 0.6f * s, 1.1f * s, col, 8, glm::vec3(0.0f), false);
    const glm::vec4 face = rgb(0.05f, 0.05f, 0.1f);
    for (const float x : {-0.2f, 0.2f}) {
        // The eyes are centred about 0.55 s from the head's centre, just within its 0.6 s radius,
        // so their fronts alone show.
        sphere(pos + turned(glm::vec3(x, 1.3f, 0.5f) * s, yaw), 0.12f * s, face, 5, 3, {1.0f, 1.5f, 0.6f});
    }
    sphere(pos + turned(glm::vec3(0.0f, 0.95f, 0.55f) * s, yaw), 0.12f * s, face, 8, 5, {1.0f, 1.4f, 0.6f});
}

void Props::skull(glm::vec3 pos, float s, float yaw, glm::vec4 col) {
    sphere(pos + up(0.5f * s), 0.5f * s, col);
    // The jaw fills y from 0 to 0.3 s. The sphere is about 0.36 s in radius at the jaw's middle
    // height, so the front corners stick out and square off the lower face.
    box(pos + turned(glm::vec3(0.0f, 0.15f, 0.15f) * s, yaw), glm::vec3(0.55f, 0.3f, 0.45f) * s, col, yawed(yaw));
    for (const float x : {-0.18f, 0.18f}) {
        // The sockets are centred inside the skull but reach about 0.57 s from its middle, so they
        // show as dark caps on the surface.
        sphere(pos + turned(glm::vec3(x, 0.5f, 0.4f) * s, yaw), 0.13f * s, rgb(0.1f, 0.08f, 0.08f), 5, 3);
    }
}

// Size and heading are fixed: the front is +z and the backpack sits at -z, sunk 0.15 into the
// torso.
void Props::astronaut(glm::vec3 pos, glm::vec4 col) {
    sphere(pos + up(1.0f), 0.5f, col, 8, 5, {1.0f, 1.2f, 0.9f});
    sphere(pos + up(1.75f), 0.38f, col);
    sphere(pos + glm::vec3(0.0f, 1.78f, 0.2f), 0.25f, rgb(0.25f, 0.55f, 0.95f), 6, 4, {1.1f, 0.8f, 0.6f});
    box(pos + glm::vec3(0.0f, 1.1f, -0.45f), {0.6f, 0.7f, 0.3f}, rgb(0.7f, 0.7f, 0.75f));
    // The sign x mirrors the limbs. Arms rise outward from the shoulders, and legs start inside
    // the torso and spread slightly toward the ground.
    for (const float x : {-1.0f, 1.0f}) {
        segment(pos + glm::vec3(x * 0.4f, 1.3f, 0.0f), pos + glm::vec3(x * 0.8f, 1.6f, 0.2f), 0.14f, col);
        segment(pos + glm::vec3(x * 0.2f, 0.6f, 0.0f), pos + glm::vec3(x * 0.3f, 0.0f, 0.1f), 0.16f, col);
    }
}
