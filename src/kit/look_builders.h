#pragma once

#include <glm/glm.hpp>

#include "kit/eyes.h"
#include "kit/look_dict.h"

class MeshInstance;
class Node;
class Props;

// Turns a look into the geometry of the racer's body: the jelly body with its ears and lids, the
// eye whites, and the clothes and glasses as one mesh. Positions are in the body frame (y up from
// the feet, -z forward) before the look's height and width scale.
class LookBuilders {
public:
    static constexpr glm::vec3 BODY_CENTRE{0.0f, 0.65f, 0.0f};
    static constexpr float BODY_R = 0.42f;
    static constexpr float BODY_MID = 0.45f;
    static constexpr int BODY_SEGS = 12;
    static constexpr int BODY_RINGS = 4;
    static constexpr int EYE_SEGS = 10;
    static constexpr int EYE_RINGS = 6;

    // The white capsule plus the look's ears and lids, for a material tinted by the racer colour.
    static void body(Props& p, const LookDict& l);
    // Ears and, for sleepy eyes, the lids; grey vertex colours darken the racer colour.
    static void ears_and_lids(Props& p, const LookDict& l);
    // One white sphere per eye at (centre.x, 0, 0): the node that holds them sits at the first
    // eye's height and depth, so that they blink together.
    static void eye_whites(Props& p, const EyeSet& eyes);

    // Whether `outfit` builds anything.
    static bool has_outfit(const LookDict& l);
    // Clothes and glasses as one mesh under `parent`; null when the look wears neither.
    static MeshInstance* outfit(Node& parent, const LookDict& l);
};
