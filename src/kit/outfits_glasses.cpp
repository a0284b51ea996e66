/*
 * Turns a look's glasses value into primitives placed around its eyes. One table lookup serves
 * both the query and the drawing, so they agree on which values wear something. The chosen builder
 * sizes its parts from eye centres and radii; forward is -z, so an eye's front lies at centre.z -
 * radius. Lens styles end with the shared bridge and side bars, while the mask brings its own
 * band.
 */
#include "kit/outfits_glasses.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kit/eyes.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"

using namespace prop_kit;

namespace {

const glm::vec4 BROWN = rgb(0.45f, 0.3f, 0.15f);
const glm::vec4 PINK = rgb(1.0f, 0.3f, 0.55f);

constexpr int RIM_TUBES = 12;
constexpr int SEGS = 8;
constexpr int RINGS = 5;
constexpr glm::vec3 BAR{0.03f, 0.03f, 0.34f};

// The bridge between two eyes and the bars back to the ears.
void temples(Props& p, const EyeSet& eyes, glm::vec4 col) {
    const EyeSpot& left = eyes.first();
    if (eyes.count == 2) {
        const EyeSpot& right = eyes.spots[1];
        const float r = left.radius;
        // Centred on x = 0, so it expects eyes mirrored about the middle, the first at the smaller
        // x. Eyes at ±0.15 with radius 0.1 leave a gap of 0.1; the bar is 0.14 wide and runs 0.02
        // into each lens.
        p.box({0.0f, left.centre.y + 0.02f, left.centre.z - r - 0.01f},
              {right.centre.x - left.centre.x - 1.6f * r, 0.03f, 0.03f}, col);
    }
    const float x = std::abs(left.centre.x) + left.radius + 0.08f;
    for (const float s : {-1.0f, 1.0f}) p.box({x * s, left.centre.y + 0.02f, -0.15f}, BAR, col);
}

void sunglasses(Props& p, const EyeSet& eyes) {
    for (const EyeSpot& e : eyes.all()) {
        // Tilted a quarter turn about x, the disc reaches backward from its base.
        const glm::vec3 base{e.centre.x, e.centre.y, e.centre.z - e.radius - 0.005f};
        p.cyl(base, 0.92f * e.radius, 0.92f * e.radius, 0.04f, LOOK_BLACK, 10, {PI / 2.0f, 0.0f, 0.0f});
    }
    temples(p, eyes, LOOK_BLACK);
}

void round_frames(Props& p, const EyeSet& eyes) {
    for (const EyeSpot& e : eyes.all()) {
        const float rr = 1.05f * e.radius;
        // At this depth an eye sphere is only about 0.66 radius wide, so the rim at 1.05 stands
        // clear around it.
        const float z = e.centre.z - 0.75f * e.radius;
        const auto at = [&](int i) {
            const float a = static_cast<float>(i) * TAU / RIM_TUBES;
            return glm::vec3(e.centre.x + rr * std::cos(a), e.centre.y + rr * std::sin(a), z);
        };
        for (int i = 0; i < RIM_TUBES; ++i) p.segment(at(i), at(i + 1), 0.015f, BROWN);
    }
    temples(p, eyes, BROWN);
}

void hearts(Props& p, const EyeSet& eyes) {
    for (const EyeSpot& e : eyes.all()) {
        const float r = e.radius;
        const float z = e.centre.z - r - 0.01f;
        for (const float s : {-1.0f, 1.0f}) {
            // Lobes 0.42 r off centre with radius 0.55 r overlap in the middle, leaving no notch
            // through the heart.
            p.sphere({e.centre.x + 0.42f * r * s, e.centre.y + 0.25f * r, z}, 0.55f * r, PINK, SEGS, RINGS,
                     {1.0f, 1.0f, 0.3f});
        }
        // Turned over to point down, and a eighth turn about the vertical.
        p.cyl({e.centre.x, e.centre.y + 0.15f * r, z}, 0.9f * r, 0.0f, 0.95f * r, PINK, 4, {PI, PI / 4.0f, 0.0f});
    }
    temples(p, eyes, PINK);
}

void hero_mask(Props& p, const EyeSet& eyes) {
    float mx = 0.0f;
    for (const EyeSpot& e : eyes.all()) mx = std::max(mx, std::abs(e.centre.x) + e.radius);
    const float y = eyes.first().centre.y;
    p.box({0.0f, y, -0.4f}, {2.0f * mx + 0.12f, 1.4f * eyes.first().radius, 0.06f}, LOOK_BLACK);
    // Without caps this is an open band around the head, not a disc through it.
    p.cyl({0.0f, y - 0.04f, 0.0f}, 0.43f, 0.43f, 0.08f, LOOK_BLACK, 12, glm::vec3(0.0f), false);
    for (const float s : {-1.0f, 1.0f}) {
        p.box({0.07f * s, y - 0.1f, 0.45f}, {0.05f, 0.2f, 0.03f}, LOOK_BLACK, {0.0f, 0.0f, 0.4f * s});
    }
}

using GlassesBuilder = void (*)(Props&, const EyeSet&);

// By glasses value; value 0 wears none.
constexpr std::array<GlassesBuilder, 5> GLASSES_BUILDERS = {nullptr, sunglasses, round_frames, hearts, hero_mask};

GlassesBuilder builder_of(const LookDict& l) {
    const int v = l.get(LookKey::GL);
    // Zero, negative and too large values all give null: 4 picks the last builder, 5 and -1 none.
    return v >= 0 && static_cast<size_t>(v) < GLASSES_BUILDERS.size() ? GLASSES_BUILDERS[static_cast<size_t>(v)] : nullptr;
}

}  // namespace

bool OutfitGlasses::has_glasses(const LookDict& l) { return builder_of(l) != nullptr; }

void OutfitGlasses::add(Props& p, const LookDict& l) {
    if (const GlassesBuilder b = builder_of(l)) b(p, Eyes::eyes(l));
}
