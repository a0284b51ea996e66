// The scenery of the escape rooms and the key model.
#include "engine/render/mesh_instance.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "levels/courses/escape/level_escape.h"

namespace {

using R = EscapeRooms;

constexpr glm::vec4 RUG{0.7f, 0.3f, 0.35f, 1.0f};
constexpr glm::vec4 GOLD{1.0f, 0.8f, 0.25f, 1.0f};
constexpr glm::vec4 BLACK{0.05f, 0.05f, 0.06f, 1.0f};
constexpr glm::vec4 LAMP{1.0f, 0.9f, 0.6f, 1.0f};
constexpr std::array<glm::vec4, 4> BOOKS = {{
    {0.75f, 0.2f, 0.2f, 1.0f},
    {0.2f, 0.45f, 0.75f, 1.0f},
    {0.25f, 0.6f, 0.3f, 1.0f},
    {0.85f, 0.7f, 0.25f, 1.0f},
}};
constexpr std::array<glm::vec4, 3> CANVAS = {{
    {0.45f, 0.7f, 0.9f, 1.0f},
    {0.9f, 0.6f, 0.4f, 1.0f},
    {0.5f, 0.8f, 0.45f, 1.0f},
}};
// Hung 6.8 apart from z -3, the last of the fifteen sits at -3 - 6.8 * 14 = -98.2. A new count or
// spacing must still fit the outer walls, which end at z -118.
constexpr int PICTURES = 15;
constexpr int OUTER_WALLS = 12;
constexpr float KEY_METALLIC = 0.6f;
constexpr float KEY_ROUGHNESS = 0.25f;

}  // namespace

void LevelEscape::_key_model() {
    auto* holder = make_child<Node3D>("key");
    holder->set_position(rooms.key_pos);
    holder->set_visible(rooms.key_shown);
    key_node = holder;
    // The key is carried and stolen: built with decor off too.
    Props p(Props::Options{.single = true});
    p.box({0.1f, 0.06f, 0.0f}, {0.55f, 0.08f, 0.08f}, R::C_GOLD);
    p.cyl({-0.28f, 0.02f, 0.0f}, 0.16f, 0.16f, 0.08f, R::C_GOLD, 12);
    // Slimmer but taller than the bow around it: this disc reaches from 0.015 to 0.115 while the
    // bow spans 0.02 to 0.1, so the dark colour shows on both faces and reads as a hole.
    p.cyl({-0.28f, 0.015f, 0.0f}, 0.07f, 0.07f, 0.1f, prop_kit::darkened(R::C_GOLD, 0.5f), 8);
    for (float x : {0.26f, 0.36f}) p.box({x, 0.06f, 0.08f}, {0.06f, 0.06f, 0.14f}, R::C_GOLD);
    if (MeshInstance* m = p.commit(*holder)) {
        Material& mat = m->own_material();
        mat.metallic = KEY_METALLIC;
        mat.roughness = KEY_ROUGHNESS;
    }
}

void LevelEscape::_decor() {
    Props p = props();
    Props g = props();
    const glm::vec4 tiles[] = {_floor, _floor2};
    pave(p, 4.0f, -84.0f, 0.0f, R::WIDTH, tiles);
    p.cyl({0.0f, 0.0f, -6.0f}, 2.5f, 2.5f, 0.03f, RUG, 20);
    _bookcases(p);
    _pictures(p, g);
    // Ten-unit panels run from z 2 to -118 on both sides, the odd ones darker. Centred at x 7 and
    // one unit thick, they have inner faces at 6.5, which _pictures counts on.
    for (float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < OUTER_WALLS; ++k) {
            const glm::vec4 c = k % 2 == 1 ? prop_kit::darkened(_wall, 0.08f) : _wall;
            p.box({side * 7.0f, 2.0f, 2.0f - 10.0f * static_cast<float>(k) - 5.0f}, {1.0f, 6.0f, 10.0f}, c);
        }
    }
    p.commit(*this);
    g.commit(*this, true);
    // The keyhole is committed to the door's node, so its coordinates are local to the door and it
    // goes where the door goes.
    if (Node3D* door = rooms.doors[1].node.get()) {
        Props hole = props();
        hole.cyl({0.0f, 1.35f, 0.26f}, 0.12f, 0.12f, 0.04f, BLACK, 10, {1.5708f, 0.0f, 0.0f});
        hole.box({0.0f, 1.1f, 0.26f}, {0.1f, 0.35f, 0.04f}, BLACK);
        hole.commit(*door);
    }
}

// An even world puts the cases at x 5.6, an odd one at -5.6. The five cases step 3.2 along z but
// are 2.6 long, which leaves gaps of 0.6.
void LevelEscape::_bookcases(Props& p) const {
    const float side = Themes::world(v) % 2 == 0 ? -1.0f : 1.0f;
    const float x = -5.6f * side;
    for (int k = 0; k < 5; ++k) {
        const float z = -21.0f - 3.2f * static_cast<float>(k) - 1.3f;
        for (int row = 0; row < 3; ++row) {
            // Adding row to k shifts the colours by one per shelf, so direct neighbours differ:
            // case 2, row 1 takes BOOKS[3].
            const glm::vec4 c = BOOKS[static_cast<size_t>((k + row) % 4)];
            p.box({x, 0.45f + 0.9f * static_cast<float>(row), z}, {0.5f, 0.8f, 2.6f}, c);
        }
        p.box({x, 2.75f, z}, {0.6f, 0.1f, 2.8f}, prop_kit::darkened(_wood, 0.15f));
    }
}

void LevelEscape::_pictures(Props& p, Props& g) const {
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 6.45f;
        for (int k = 0; k < PICTURES; ++k) {
            const float z = -3.0f - 6.8f * static_cast<float>(k);
            p.box({x, 2.2f, z}, {0.08f, 1.0f, 1.3f}, GOLD);
            // The canvas is shifted 0.03 towards the room, so its face at 6.39 stands just proud
            // of the frame's at 6.41. Without the shift the frame would cover it.
            p.box({x - side * 0.03f, 2.2f, z}, {0.06f, 0.8f, 1.1f}, CANVAS[static_cast<size_t>(k % 3)]);
            g.sphere({x - side * 0.15f, 2.85f, z}, 0.09f, LAMP, 6, 4);
        }
    }
}
