/*
 * Dresses the body in layers of simple primitives chosen by the look's body and legs values. Each
 * value indexes a table of builder functions; the public methods look up the builder, work out the
 * cloth colour and call it, and an empty entry adds nothing. Pieces are layered by small
 * differences in radius or depth, so a changed size can make one sink into another. Fronts lie at
 * negative z.
 */
#include "kit/outfits.h"

#include <array>

#include "kit/look.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"

using namespace prop_kit;

namespace {

const glm::vec4 GOLD = rgb(1.0f, 0.82f, 0.2f);
const glm::vec4 DENIM = rgb(0.25f, 0.4f, 0.75f);

constexpr int SEGS = 12;     // around the body
constexpr int SKIRT_SEGS = 16;
constexpr bool OPEN = false;  // the body fills the ends of clothes cylinders
const glm::vec3 NO_TURN(0.0f);

// Pieces that stand on the body's front face.
constexpr int SMALL_SEGS = 8;
constexpr int SMALL_RINGS = 5;

// The shirt of the T-shirt and the sailor shirt.
void shirt(Props& p, glm::vec4 col) { p.cyl({0.0f, 0.42f, 0.0f}, 0.448f, 0.45f, 0.38f, col, SEGS, NO_TURN, OPEN); }

void t_shirt(Props& p, glm::vec4 c) {
    shirt(p, c);
    // The collar starts at 0.79, just under the shirt's top edge at 0.80, and is slightly wider,
    // so it covers that edge without sharing its surface.
    p.cyl({0.0f, 0.79f, 0.0f}, 0.452f, 0.445f, 0.035f, darkened(c, 0.25f), SEGS, NO_TURN, OPEN);
    for (const float s : {-1.0f, 1.0f}) {
        // Lying along x: the up axis turned a quarter toward the side.
        p.cyl({0.38f * s, 0.7f, 0.0f}, 0.12f, 0.13f, 0.16f, c, SMALL_SEGS, {0.0f, 0.0f, -s * PI / 2.0f});
    }
}

// Only the knot and the tie below it take the cloth colour; the white shirt and blue stripes are
// fixed.
void sailor(Props& p, glm::vec4 c) {
    shirt(p, LOOK_WHITE);
    for (const float y : {0.47f, 0.57f, 0.67f}) {
        // At radius 0.455 the stripes stand clear of the shirt, which is at most 0.45 wide. Each
        // is 0.04 high and they start 0.1 apart, leaving 0.06 of white between them.
        p.cyl({0.0f, y, 0.0f}, 0.455f, 0.455f, 0.04f, rgb(0.15f, 0.3f, 0.8f), SEGS, NO_TURN, OPEN);
    }
    p.sphere({0.0f, 0.76f, -0.45f}, 0.08f, c, SMALL_SEGS, SMALL_RINGS, {1.3f, 0.7f, 0.5f});
    // Turned over, the cone hangs from its base.
    p.cyl({0.0f, 0.7f, -0.46f}, 0.06f, 0.0f, 0.12f, c, SMALL_SEGS, {PI, 0.0f, 0.0f});
}

// The vest ignores the cloth colour; the unnamed parameter keeps the signature that BODY_BUILDERS
// requires.
void life_vest(Props& p, glm::vec4 /*c*/) {
    p.cyl({0.0f, 0.4f, 0.0f}, 0.47f, 0.47f, 0.42f, rgb(1.0f, 0.45f, 0.1f), SEGS);
    for (const float y : {0.5f, 0.68f}) {
        p.cyl({0.0f, y, 0.0f}, 0.475f, 0.475f, 0.035f, LOOK_WHITE, SEGS, NO_TURN, OPEN);
        // Raised by about half the band's height of 0.035, so that the buckle is centred on the
        // band.
        p.box({0.0f, y + 0.017f, -0.475f}, {0.08f, 0.07f, 0.03f}, LOOK_BLACK);
    }
}

void tailcoat(Props& p, glm::vec4 c) {
    p.cyl({0.0f, 0.4f, 0.0f}, 0.448f, 0.45f, 0.41f, LOOK_BLACK, SEGS, NO_TURN, OPEN);
    // The shirt front spans z -0.46 to -0.43, so it pokes out of the coat's 0.45 radius, and the
    // buttons at -0.462 stand out from it in turn.
    p.box({0.0f, 0.63f, -0.445f}, {0.2f, 0.34f, 0.03f}, LOOK_WHITE);
    for (const float y : {0.57f, 0.48f}) p.sphere({0.0f, y, -0.462f}, 0.02f, LOOK_BLACK, SMALL_SEGS, SMALL_RINGS);
    for (const float s : {-1.0f, 1.0f}) {
        // One loop mirrors both the bow's wings at the neck and the coat tails at the back; only
        // the wings take the cloth colour.
        p.sphere({0.055f * s, 0.79f, -0.47f}, 0.055f, c, SMALL_SEGS, SMALL_RINGS, {1.2f, 0.8f, 0.5f});
        p.box({0.1f * s, 0.22f, 0.4f}, {0.13f, 0.34f, 0.04f}, LOOK_BLACK, {0.25f, 0.0f, 0.08f * s});
    }
    // The knot's front reaches z -0.51, past the wings' -0.4975, so it stays visible between them.
    p.sphere({0.0f, 0.79f, -0.48f}, 0.03f, darkened(c, 0.3f), SMALL_SEGS, SMALL_RINGS);
}

// The panel behind the back has the plain cloth colour and the neck band a darker one; the clasp
// is gold whatever the colour.
void cape(Props& p, glm::vec4 c) {
    p.box({0.0f, 0.5f, 0.47f}, {0.72f, 0.78f, 0.03f}, c, {0.18f, 0.0f, 0.0f});
    p.cyl({0.0f, 0.82f, 0.0f}, 0.455f, 0.45f, 0.06f, darkened(c, 0.2f), SEGS, NO_TURN, OPEN);
    p.sphere({0.0f, 0.84f, -0.44f}, 0.05f, GOLD, SMALL_SEGS, SMALL_RINGS);
}

void shorts(Props& p, glm::vec4 trousers, glm::vec4 /*c*/) {
    p.cyl({0.0f, 0.17f, 0.0f}, 0.37f, 0.45f, 0.27f, trousers, SEGS, NO_TURN, OPEN);
    // The belt runs from 0.42 to 0.46 and is wider than the shorts, hiding their top edge at 0.44.
    p.cyl({0.0f, 0.42f, 0.0f}, 0.455f, 0.455f, 0.04f, rgb(0.3f, 0.2f, 0.12f), SEGS, NO_TURN, OPEN);
    p.box({0.0f, 0.44f, -0.458f}, {0.07f, 0.05f, 0.02f}, GOLD);
}

// Always denim: both colours are ignored and are there only to fit the LEGS_BUILDERS signature.
void overalls(Props& p, glm::vec4 /*trousers*/, glm::vec4 /*c*/) {
    p.cyl({0.0f, 0.16f, 0.0f}, 0.37f, 0.45f, 0.45f, DENIM, SEGS, NO_TURN, OPEN);
    p.box({0.0f, 0.66f, -0.445f}, {0.3f, 0.2f, 0.03f}, DENIM);
    // The pocket is sunk into the bib and stands 0.007 in front of it, at z -0.467 against -0.46.
    p.box({0.0f, 0.66f, -0.462f}, {0.12f, 0.08f, 0.01f}, darkened(DENIM, 0.2f));
    for (const float s : {-1.0f, 1.0f}) {
        // Over the shoulder from the bib to the back of the trousers.
        const std::array<glm::vec3, 4> strap = {{{0.13f * s, 0.75f, -0.45f},
                                                 {0.38f * s, 0.93f, -0.2f},
                                                 {0.38f * s, 0.93f, 0.2f},
                                                 {0.15f * s, 0.62f, 0.43f}}};
        // Four points make three segments per strap; stopping at i + 1 keeps the end point inside
        // the array.
        for (size_t i = 0; i + 1 < strap.size(); ++i) p.segment(strap[i], strap[i + 1], 0.028f, DENIM);
        p.sphere({0.13f * s, 0.75f, -0.465f}, 0.025f, GOLD, SMALL_SEGS, SMALL_RINGS);
    }
}

void skirt(Props& p, glm::vec4 /*trousers*/, glm::vec4 c) {
    // The skirt widens downward from 0.45 to 0.6. The hem starts at that 0.6 and overlaps the
    // skirt by 0.01, from 0.28 to 0.29, so no gap shows between them.
    p.cyl({0.0f, 0.28f, 0.0f}, 0.6f, 0.45f, 0.2f, lightened(c, 0.25f), SKIRT_SEGS, NO_TURN, OPEN);
    p.cyl({0.0f, 0.22f, 0.0f}, 0.66f, 0.6f, 0.07f, c, SKIRT_SEGS, NO_TURN, OPEN);
}

using BodyBuilder = void (*)(Props&, glm::vec4 c);
using LegsBuilder = void (*)(Props&, glm::vec4 trousers, glm::vec4 c);

// By body value and legs value; value 0 wears nothing.
constexpr std::array<BodyBuilder, 6> BODY_BUILDERS = {nullptr, t_shirt, sailor, life_vest, tailcoat, cape};
// Positions in both tables are the option values of LOOK_OPTIONS, so body 4 calls tailcoat. An
// option row added without an entry here would be selectable but draw nothing.
constexpr std::array<LegsBuilder, 4> LEGS_BUILDERS = {nullptr, shorts, overalls, skirt};

// Returns null for value 0 and for values outside the table, so callers must test the result
// before calling it.
template <class Table>
auto builder_of(const Table& table, int v) -> typename Table::value_type {
    return v >= 0 && static_cast<size_t>(v) < table.size() ? table[static_cast<size_t>(v)] : nullptr;
}

glm::vec4 cloth(const LookDict& l) { return glm::vec4(Look::cloth_color(l), 1.0f); }

}  // namespace

// Uses the same lookups as the two methods below, so it is true exactly when one of them would
// call a builder.
bool Outfits::has_clothes(const LookDict& l) {
    return builder_of(BODY_BUILDERS, l.get(LookKey::BODY)) || builder_of(LEGS_BUILDERS, l.get(LookKey::LEGS));
}

void Outfits::body_clothes(Props& p, const LookDict& l) {
    if (const BodyBuilder b = builder_of(BODY_BUILDERS, l.get(LookKey::BODY))) b(p, cloth(l));
}

void Outfits::legs_clothes(Props& p, const LookDict& l) {
    const LegsBuilder b = builder_of(LEGS_BUILDERS, l.get(LookKey::LEGS));
    if (!b) return;
    const glm::vec4 c = cloth(l);
    // Trousers under a top are a shade darker than the top.
    const glm::vec4 trousers = l.get(LookKey::BODY) > 0 ? darkened(c, 0.3f) : c;
    // Only the shorts use the darkened shade; the skirt takes the plain colour even under a top.
    b(p, trousers, c);
}
