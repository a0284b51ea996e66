/*
 * Adds the parts of a racer's body to a Props builder according to the look. The body, ears, lids
 * and eye whites go into a builder that the caller owns and commits, while outfit makes its own,
 * fills it with clothes and glasses and commits it under the parent.
 */
#include "kit/look_builders.h"

#include <array>

#include "engine/render/mesh_instance.h"
#include "kit/outfits.h"
#include "kit/outfits_glasses.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"

using namespace prop_kit;

namespace {

const glm::vec4 GREY_75 = rgb(0.75f, 0.75f, 0.75f);
const glm::vec4 GREY_85 = rgb(0.85f, 0.85f, 0.85f);
const glm::vec4 INNER_EAR = rgb(1.0f, 0.75f, 0.8f);

constexpr int SEGS = 8;
constexpr int RINGS = 5;
// This and EAR_BUNNY repeat values from the rows of LOOK_OPTIONS and must change together with
// them.
constexpr int EYE_SLEEPY = 3;
constexpr int EAR_BUNNY = 3;

// A pair of round ears, mirrored on x.
struct EarRow {
    // Centre of the ear on the positive x side; the other one negates x.
    glm::vec3 right;
    float radius;
    glm::vec3 scale;
};

// By ear value 0 to 2: small, normal, big. Bunny ears are built apart; value 4 has none.
constexpr std::array<EarRow, 3> ROUND_EARS = {{
    {{0.36f, 1.16f, 0.0f}, 0.085f, {1.0f, 1.0f, 1.0f}},
    {{0.38f, 1.18f, 0.0f}, 0.13f, {1.0f, 1.0f, 1.0f}},
    {{0.42f, 1.22f, 0.02f}, 0.2f, {1.0f, 1.0f, 0.6f}},
}};

void bunny_ears(Props& p) {
    for (const float s : {-1.0f, 1.0f}) {
        // The sign follows the side, so both ears lean outward by 0.18 radians, about 10 degrees.
        const glm::vec3 roll{0.0f, 0.0f, -0.18f * s};
        p.sphere({0.17f * s, 1.52f, 0.06f}, 0.12f, GREY_85, SEGS, RINGS, {0.6f, 2.0f, 0.45f}, roll);
        // The pink part is thinner but sits further forward: its front reaches z -0.001 against
        // 0.006 for the grey ear, so it shows from the front only.
        p.sphere({0.17f * s, 1.52f, 0.02f}, 0.07f, INNER_EAR, SEGS, RINGS, {0.5f, 2.0f, 0.3f}, roll);
    }
}

}  // namespace

void LookBuilders::body(Props& p, const LookDict& l) {
    p.capsule(BODY_CENTRE, BODY_R, BODY_MID, glm::vec4(1.0f), BODY_SEGS, BODY_RINGS);
    ears_and_lids(p, l);
}

void LookBuilders::ears_and_lids(Props& p, const LookDict& l) {
    const int ear = l.get(LookKey::EAR);
    // The range test keeps odd values out of the table, since LookDict does not check them. Value
    // 4 and values outside the options add no ears.
    if (ear >= 0 && static_cast<size_t>(ear) < ROUND_EARS.size()) {
        const EarRow& row = ROUND_EARS[static_cast<size_t>(ear)];
        for (const float s : {-1.0f, 1.0f}) {
            p.sphere({row.right.x * s, row.right.y, row.right.z}, row.radius, GREY_75, SEGS, RINGS, row.scale);
        }
    } else if (ear == EAR_BUNNY) {
        bunny_ears(p);
    }
    if (l.get(LookKey::EYE) != EYE_SLEEPY) return;
    const EyeSet eyes = Eyes::eyes(l);
    for (const EyeSpot& e : eyes.all()) {
        // The lid is a little wider than the eye, raised and flattened. For an eye of radius 0.1
        // it spans from about 0.014 below the eye's centre to 0.104 above it, leaving the lower
        // part open.
        p.sphere(e.centre + glm::vec3(0.0f, 0.045f, -0.005f), 1.08f * e.radius, GREY_85, SEGS, RINGS,
                 {1.0f, 0.55f, 1.0f});
    }
}

void LookBuilders::eye_whites(Props& p, const EyeSet& eyes) {
    for (const EyeSpot& e : eyes.all()) {
        p.sphere({e.centre.x, 0.0f, 0.0f}, e.radius, LOOK_WHITE, EYE_SEGS, EYE_RINGS);
    }
}

bool LookBuilders::has_outfit(const LookDict& l) {
    return Outfits::has_clothes(l) || OutfitGlasses::has_glasses(l);
}

MeshInstance* LookBuilders::outfit(Node& parent, const LookDict& l) {
    // Tested before the builder is made, so a bare look costs no mesh and adds no node.
    if (!has_outfit(l)) return nullptr;
    Props p(Props::Options{.single = true});
    Outfits::body_clothes(p, l);
    Outfits::legs_clothes(p, l);
    OutfitGlasses::add(p, l);
    MeshInstance* made = p.commit(parent);
    if (made) made->set_name("outfit");
    return made;
}
