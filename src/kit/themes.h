#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "kit/theme_table.h"

class Props;
class Random;

// The ten visual themes of the variant levels and the operations that dress a level in one.
// Stateless: every random choice is drawn from the generator the level passes in, so a level
// built twice in the same world gets the same scenery, builders switched off or not.
class Themes {
public:
    static constexpr const std::array<std::string_view, theme_table::WORLDS>& NAMES = theme_table::NAMES;
    static constexpr const std::array<ThemeColors, theme_table::WORLDS>& T = theme_table::T;
    static constexpr float SUN_ENERGY = 1.05f;
    static constexpr int NEAR_PIECES = 26;
    static constexpr int MAX_PIECES = 1000;
    static constexpr float MAX_REACH = 500.0f;

    Themes() = delete;

    // Any integer names a world: |v| mod 10.
    [[nodiscard]] static int world(int64_t v);
    [[nodiscard]] static const ThemeColors& pick(int64_t v) { return T[static_cast<size_t>(world(v))]; }
    // The source name of the world, to be translated by the caller.
    [[nodiscard]] static std::string_view title(int64_t v) { return NAMES[static_cast<size_t>(world(v))]; }

    // The theme's sky, light, dust and walls for a level that has set up its environment; the
    // level offers `sky_gradient(top, horizon, sun, ambient, energy)`, `dust_color` and
    // `wall_color`.
    template <class Level>
    static void apply_env(Level& lvl, int64_t v) {
        const ThemeColors& t = pick(v);
        lvl.sky_gradient(glm::vec3(t.sky[0]), glm::vec3(t.sky[1]), glm::vec3(t.sun), glm::vec3(t.amb), SUN_ENERGY);
        lvl.dust_color = t.dust;
        lvl.wall_color = t.wall;
    }

    // A chequerboard of 10 m tiles round an arena of half-extents hx by hz at the origin.
    static void ground(Props& p, int64_t v, float hx, float hz, float y = -0.05f, float reach = 30.0f);
    // The theme's scenery round a play area: n near pieces over its four sides, six far
    // landmarks and, in most worlds, four clouds.
    static void scatter(Props& p, Props& gl, int64_t v, float hx, float hz, Random& rng, int n = NEAR_PIECES,
                        float nearest = 3.0f, float farthest = 12.0f, float y = 0.0f, float cz = 0.0f);
    // The k-th decor piece of world v at pos.
    static void _piece(Props& p, Props& gl, int64_t v, glm::vec3 pos, Random& rng, int k);
    // One far landmark of world v at pos.
    static void _far(Props& p, Props& gl, int64_t v, glm::vec3 pos, Random& rng);
    // How many pieces make one turn of world v's decor cycle.
    [[nodiscard]] static int cycle(int64_t v);
};
