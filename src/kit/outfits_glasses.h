#pragma once

#include "kit/look_dict.h"

class Props;

// The glasses of a look, fitted to its eyes, as coloured primitives in the racer's body frame.
class OutfitGlasses {
public:
    static bool has_glasses(const LookDict& l);
    static void add(Props& p, const LookDict& l);
};
