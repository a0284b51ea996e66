#pragma once

#include "kit/look_dict.h"

class Props;

// The clothes of a look as coloured primitives in the racer's body frame (y up from the feet,
// -z forward), before the look's height and width scale: the body piece and the legs piece.
class Outfits {
public:
    // Whether the look wears anything on the body or the legs.
    static bool has_clothes(const LookDict& l);
    static void body_clothes(Props& p, const LookDict& l);
    static void legs_clothes(Props& p, const LookDict& l);
};
