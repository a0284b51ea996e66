#pragma once

class Props;

// The hats of the skins 1 to 11 as coloured primitives in the racer's body frame (y up from the
// feet, -z forward). Skin 0 wears none.
class Hats {
public:
    static constexpr int COUNT = 12;  // skins, "Fara" included

    // Adds the hat of `skin` to `p`; nothing for skin 0 or a skin outside the table.
    static void add(Props& p, int skin);
    static bool has_hat(int skin) { return skin > 0 && skin < COUNT; }
};
