// The layout of the escape rooms: floor, door walls, crate, pit, bridge, finish and the puzzles.
#include "levels/courses/escape/level_escape.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/physics_types.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "hazards/falling_tile.h"
#include "hazards/hazard_env.h"
#include "hazards/plate.h"
#include "kit/mesh_cache.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "round/level/level_world.h"

namespace {

using R = EscapeRooms;

constexpr uint64_t SEED_BASE = 7933;
constexpr uint64_t SEED_STEP = 7919;
constexpr glm::vec4 WALL0{0.62f, 0.55f, 0.72f, 1.0f};
constexpr glm::vec4 FLOOR0{0.82f, 0.76f, 0.66f, 1.0f};
constexpr glm::vec4 FLOOR20{0.76f, 0.7f, 0.6f, 1.0f};
constexpr glm::vec4 WOOD0{0.55f, 0.36f, 0.22f, 1.0f};
constexpr glm::vec4 GLASS{0.75f, 0.9f, 1.0f, 0.22f};
constexpr glm::vec4 GLASS_RGB{0.75f, 0.9f, 1.0f, 1.0f};
constexpr float GLASS_ROUGHNESS = 0.1f;
constexpr glm::vec4 DARK{0.15f, 0.12f, 0.2f, 1.0f};
constexpr glm::vec4 PIT{0.15f, 0.12f, 0.2f, 1.0f};
constexpr glm::vec4 LAMP_ON{1.0f, 0.85f, 0.2f, 1.0f};
constexpr glm::vec4 LAMP_OFF{0.22f, 0.22f, 0.28f, 1.0f};
constexpr glm::vec4 GREEN_ON{0.3f, 1.0f, 0.4f, 1.0f};
constexpr glm::vec4 GREEN_OFF{0.2f, 0.2f, 0.25f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec3 DOOR_SIZE{3.0f, 3.0f, 0.5f};
// In a bridge cell of 2.6 m this leaves a gap of 0.15 m between tiles.
constexpr glm::vec3 TILE{2.45f, 0.4f, 2.45f};
// Top heights of the three steps; _world puts the shelf 1.1 m above the last, at 4.4 or 4.6 m.
constexpr float STAIRS0[] = {1.1f, 2.2f, 3.3f};
constexpr float STAIRS5[] = {1.2f, 2.4f, 3.5f};
constexpr float STEP_Z[] = {-23.5f, -26.5f, -29.5f};

// One waypoint of the route: z and lateral spread.
struct RouteWp {
    float z, w, y;
};
// The spread drops to 0.6 on both sides of doors 0 to 2 and before door 3, whose openings are 3 m
// wide. The height changes to TOP only after the ramp.
constexpr RouteWp ROUTE[] = {{-6, 2.0f, 0},        {-16, 0.6f, 0},      {-21, 0.6f, 0},  {-36, 0.6f, 0},
                             {-41, 0.6f, 0},       {-56, 0.6f, 0},      {-61, 0.6f, 0},  {-66, 2.0f, 0},
                             {-78, 0.6f, 0},       {-82, 2.0f, 0},      {-102, 2.0f, 0}, {-105, 2.0f, 0},
                             {-112, 2.0f, R::TOP}, {-120, 2.0f, R::TOP}};

}  // namespace

// _world comes first: it seeds rng and sets the colours, step places and puzzle kinds that the
// later steps read. The bridge and rooms 0 to 2 draw from that one rng in turn, so a changed order
// or an added draw gives another layout for the same seed. _crate must run before _crate_mark,
// which reads the target it sets.
void LevelEscape::build() {
    _world();
    _start();
    _door_walls();
    _crate();
    deco({0.0f, -3.5f, -92.0f}, {12.0f, 1.0f, 16.0f}, material_for(PIT));
    auto* hint = make_child<Plate>(HazardEnv::from(context()));
    hint->set_position({0.0f, 0.0f, -82.0f});
    hint->setup(0.9f);
    hint->set_colors({1.0f, 0.9f, 0.3f, 1.0f}, {0.55f, 0.45f, 0.15f, 1.0f});
    rooms.hint_plate = hint;
    // The same spot as the plate above; the two must be moved together.
    rooms.hint_at = {0.0f, 0.0f, -82.0f};
    _bridge();
    _finish();
    _room0();
    _room1();
    _room2();
    _crate_mark();
    _route();
    _decor();
}

void LevelEscape::_world() {
    v = LevelWorld::choose(context());
    LevelWorld::seed(rng, v, SEED_BASE, SEED_STEP);
    const int w = Themes::world(v);
    const ThemeColors& t = Themes::pick(v);
    _wall = w == 0 ? WALL0 : prop_kit::lightened(t.wall, 0.2f);
    _floor = w == 0 ? FLOOR0 : t.floor;
    _floor2 = w == 0 ? FLOOR20 : t.floor2;
    _wood = w == 0 ? WOOD0 : t.wood;
    // Even worlds put the steps and shelf on the negative x side, odd ones on the positive side.
    // _crate uses the same rule to mirror the crate.
    const float side = w % 2 == 0 ? -1.0f : 1.0f;
    const float* heights = w >= 5 ? STAIRS5 : STAIRS0;
    for (size_t i = 0; i < 3; ++i) rooms.steps[i] = {{4.0f * side, 0.0f, STEP_Z[i]}, heights[i]};
    rooms.shelf = {4.0f * side, heights[2] + 1.1f, -33.0f};
    LevelWorld::apply(*this, ID, v);
    wall_color = _wall;
    // The two variants are chosen apart from each other: world 3 has only the flashed code, world
    // 2 only the switches, world 5 both and world 4 neither.
    rooms.simon = w % 2 == 1;
    rooms.switches = w % 3 == 2;
}

void LevelEscape::_start() {
    // The floor stops at -84, where the bridge begins (BR_Z0).
    platform(4.0f, -84.0f, R::WIDTH, 0.0f, _floor);
    box({0.0f, 4.25f}, 3.0f, {12.5f, 3.0f, 0.5f}, _wall);
    cp(999.0f, {0.0f, 1.0f, -2.0f});
    for (int i = 0; i < 8; ++i) {
        // Two rows of four: i = 5 gives x = -1.5 and z = -3.5.
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
}

void LevelEscape::_door_walls() {
    const MaterialPtr wood = material_for(_wood);
    // The walls' drawn parts, merged: the lower walls with their caps, and the glass.
    std::vector<MergedBox> walls;
    std::vector<MergedBox> panes;
    // The boxes stay in place with only their meshes hidden, and the merged lists below draw the
    // same walls. A size changed in one must be changed in the other.
    const auto hide_meshes = [](Node& n) {
        if (auto* m = dynamic_cast<MeshInstance*>(&n)) m->hide();
    };
    for (size_t i = 0; i < R::DOOR_Z.size(); ++i) {
        const float z = R::DOOR_Z[i];
        for (float side : {-1.0f, 1.0f}) {
            // Each side wall covers x from 1.5 to 6.0, which leaves an opening exactly as wide as
            // the 3 m door and reaches the edge of the 12 m floor.
            const float x = side * 3.75f;
            box({x, z}, 3.4f, {4.5f, 3.4f, 0.6f}, _wall)->for_each_preorder(hide_meshes);
            // From the floor up: solid wall to 1.6 m, glass from 1.6 to 3.4 m, and a wooden cap
            // around the top edge.
            walls.push_back({{x, 0.8f, z}, {4.5f, 1.6f, 0.6f}, _wall});
            walls.push_back({{x, 3.4f, z}, {4.5f, 0.1f, 0.4f}, _wood});
            panes.push_back({{x, 2.5f, z}, {4.5f, 1.8f, 0.3f}, GLASS_RGB});
        }
        // The pane over the opening spans 3.0 to 3.4 m, so the closed door ends right under it.
        box({0.0f, z}, 3.4f, {3.0f, 0.4f, 0.6f}, GLASS)->for_each_preorder(hide_meshes);
        panes.push_back({{0.0f, 3.2f, z}, {3.0f, 0.4f, 0.6f}, GLASS_RGB});
        Node3D* door = nullptr;
        if (PhysicsWorld* world = context().physics) {
            auto* body = make_child<StaticBody>(*world, "door");
            body->set_collision_layer(LAYER_WORLD);
            body->set_moving(true);
            // The shape is raised by half its height, so the node's origin lies at the floor and
            // animate_doors can sink the door by setting y to -down.
            body->add_box(DOOR_SIZE * 0.5f, glm::translate(glm::mat4(1.0f), {0.0f, DOOR_SIZE.y * 0.5f, 0.0f}));
            door = body;
        } else {
            // Without physics a plain node takes the body's place, so the door still shows and
            // moves.
            door = make_child<Node3D>("door");
        }
        door->set_position({0.0f, 0.0f, z});
        auto* mesh = door->make_child<MeshInstance>(MeshCache::cube_of(context().meshes), wood, "door_mesh");
        mesh->set_position({0.0f, DOOR_SIZE.y * 0.5f, 0.0f});
        mesh->set_scale(DOOR_SIZE);
        // A time of -1 means that no racer has been seen in the room yet.
        rooms.doors[i] = {door, false, 0.0f, -1.0};
    }
    merged_boxes(walls);
    MeshInstance* glass = merged_boxes(panes);
    Material& m = *glass->material();
    m.transparent = true;
    // The tint is already in the boxes, so the albedo stays white and adds only the 0.22 alpha.
    m.albedo = {1.0f, 1.0f, 1.0f, GLASS.a};
    m.roughness = GLASS_ROUGHNESS;
}

void LevelEscape::_crate() {
    const float side = Themes::world(v) % 2 == 0 ? -1.0f : 1.0f;
    const bool far = Themes::world(v) >= 5;
    // The crate has to cross 6 m in x, from one side of the room to the other. From world 5 on it
    // must also go 6 m in z, from -66 to -72.
    rooms.crate_target = {-3.0f * side, 0.0f, far ? -72.0f : R::CRATE_Z};
    Node3D* crate = nullptr;
    if (PhysicsWorld* world = context().physics) {
        auto* body = make_child<StaticBody>(*world, "crate");
        body->set_collision_layer(LAYER_WORLD);
        body->set_moving(true);
        body->add_box(glm::vec3(R::CRATE * 0.5f), glm::translate(glm::mat4(1.0f), {0.0f, R::CRATE * 0.5f, 0.0f}));
        crate = body;
    } else {
        crate = make_child<Node3D>("crate");
    }
    // Set before _set_crate, which moves the node through this ref.
    crate_node = crate;
    _set_crate({3.0f * side, 0.0f, far ? -66.0f : R::CRATE_Z});
    // The crate's look is play, not scenery: built with decor off too.
    Props p(Props::Options{.single = true});
    const float h = R::CRATE * 0.5f;
    const glm::vec4 slat = prop_kit::darkened(_wood, 0.25f);
    // The box is 1.56 m wide, the upright slats reach 1.63 m and the rims 1.64 m, so their outer
    // faces never share a plane and flicker.
    p.box({0.0f, h, 0.0f}, glm::vec3(R::CRATE - 0.04f), _wood);
    for (float y : {0.08f, R::CRATE - 0.08f}) p.box({0.0f, y, 0.0f}, {R::CRATE + 0.04f, 0.16f, R::CRATE + 0.04f}, slat);
    for (float k : {-0.45f, 0.0f, 0.45f}) {
        p.box({k, h, 0.0f}, {0.16f, R::CRATE - 0.3f, R::CRATE + 0.03f}, slat);
        p.box({0.0f, h, k}, {R::CRATE + 0.03f, R::CRATE - 0.3f, 0.16f}, slat);
    }
    p.commit(*crate);
}

void LevelEscape::_bridge() {
    int prev = static_cast<int>(rng.randi_range(0, 2));
    _floor2_mat = material_for(_floor2);
    _lit_path = glow({1.0f, 0.92f, 0.35f, 1.0f});
    for (int r = 0; r < R::BR_ROWS; ++r) {
        // The safe column moves by at most one per row, so the next safe tile is straight ahead or
        // diagonal. A step over the edge is clamped: from column 2, +1 stays at 2. Row 0 uses the
        // first draw as it is.
        const int col = r == 0 ? prev : std::clamp(prev + static_cast<int>(rng.randi_range(-1, 1)), 0, 2);
        prev = col;
        rooms.bridge_safe[static_cast<size_t>(r)] = col;
        for (int c = 0; c < R::BR_COLS; ++c) {
            const glm::vec3 at = R::bridge_pos(r, c);
            if (c == col) {
                Node3D* tile = box({at.x, at.z}, 0.0f, TILE, _floor2);
                tile->for_each_preorder([this, r](Node& n) {
                    // Kept with the row so that show() can blink the path row by row.
                    if (auto* m = dynamic_cast<MeshInstance*>(&n)) _safe_meshes.emplace_back(m, r);
                });
                // The safe cell gets no FallingTile, so its entry in bridge_tiles stays empty and
                // readers must expect that.
                continue;
            }
            auto* t = make_child<FallingTile>(HazardEnv::from(context()));
            t->set_position(at);
            // Same colour and size as the safe tile, so looks do not give the false ones away.
            t->setup(_floor2, TILE, true, true, 0.15f);
            rooms.bridge_tiles[static_cast<size_t>(r)][static_cast<size_t>(c)] = t;
        }
    }
}

void LevelEscape::_finish() {
    // Starts where the last bridge row ends, -84 - 6 * 2.6; a change to BR_ROWS or BR_CELL has to
    // move this edge too.
    platform(-99.6f, -106.0f, R::WIDTH, 0.0f, _floor);
    ramp(-106.0f, 4.0f, 8.0f, 0.0f, R::TOP, _floor2);
    platform(-110.0f, -122.0f, 8.0f, R::TOP, _floor);
    finish_arch(R::FINISH_Z, 8.0f, R::TOP);
    box({0.0f, -122.25f}, 4.5f, {8.5f, 2.0f, 0.5f}, _wall);
}

void LevelEscape::_room0() {
    // The outer plates shift mostly outward, to 3.6 to 4.8 m from the middle, so neighbouring
    // plates stay at least 3 m apart between centres.
    const float xs[] = {-4.0f + static_cast<float>(rng.randf_range(-0.8, 0.4)),
                        static_cast<float>(rng.randf_range(-0.6, 0.6)),
                        4.0f + static_cast<float>(rng.randf_range(-0.4, 0.8))};
    for (float x : xs) {
        auto* p = make_child<Plate>(HazardEnv::from(context()));
        p->set_position({x, 0.0f, -11.0f});
        p->setup(1.0f);
        rooms.plates.emplace_back(p);
    }
}

void LevelEscape::_room1() {
    if (rooms.switches) {
        _switch_setup();
    } else {
        const glm::vec4 shelf_col = prop_kit::darkened(_wood, 0.15f);
        for (const EscapeRooms::Stop& s : rooms.steps) box({s.pos.x, s.pos.z}, s.top, {2.4f, s.top, 2.4f}, _wood);
        box({rooms.shelf.x, rooms.shelf.z}, rooms.shelf.y, {3.0f, 0.5f, 3.0f}, shelf_col);
        // A wall at the shelf's far edge, rising 3 m above it on the side toward door 1.
        box({rooms.shelf.x, -34.6f}, rooms.shelf.y + 3.0f, {3.0f, 6.0f, 0.4f}, _wall);
    }
    rooms.key_pos = rooms.shelf + glm::vec3(0.0f, 0.1f, 0.0f);
    // net_level_set works out key_shown by the same rule, with door 1 added.
    rooms.key_shown = !rooms.switches;
    _key_model();
}

void LevelEscape::_switch_setup() {
    // No pattern is all off, while the lights start all off, so the puzzle is never solved at the
    // start.
    rooms.sw_target = EscapeRooms::PATTERNS[static_cast<size_t>(rng.randi_range(0, 5))];
    _lamp_on = glow(LAMP_ON);
    _lamp_off = glow(LAMP_OFF);
    const MaterialPtr wood = material_for(_wood);
    for (size_t i = 0; i < 3; ++i) {
        const float x = R::SW_X[i];
        auto* p = make_child<Plate>(HazardEnv::from(context()));
        p->set_position({x, 0.0f, R::SW_Z});
        p->setup(0.95f);
        p->set_colors({0.95f, 0.95f, 1.0f, 1.0f}, {0.45f, 0.45f, 0.55f, 1.0f});
        rooms.sw_plates.emplace_back(p);
        box({x, -29.6f}, 1.6f, {0.25f, 1.6f, 0.25f}, _wood);
        auto* lamp = make_child<MeshInstance>(MeshCache::sphere_of(context().meshes), _lamp_off, "switch_lamp");
        lamp->set_position({x, 1.95f, -29.6f});
        lamp->set_scale(glm::vec3(0.38f));
        _sw_lamps[i] = lamp;
    }
    deco({0.0f, 4.6f, -37.7f}, {4.6f, 1.4f, 0.05f}, glow(DARK));
    for (size_t i = 0; i < 3; ++i) {
        // These spheres show the target, in the same left-to-right order as the switches. The
        // target stays fixed after the build, so no ref to them is kept.
        auto* s = make_child<MeshInstance>(MeshCache::sphere_of(context().meshes),
                                           rooms.sw_target[i] ? _lamp_on : _lamp_off, "pattern");
        s->set_position({-1.5f + 1.5f * static_cast<float>(i), 4.6f, -37.55f});
        s->set_scale(glm::vec3(0.42f));
    }
}

void LevelEscape::_room2() {
    rooms.code[0] = static_cast<int>(rng.randi_range(0, 3));
    do {
        rooms.code[1] = static_cast<int>(rng.randi_range(0, 3));
    } while (rooms.code[1] == rooms.code[0]);
    do {
        rooms.code[2] = static_cast<int>(rng.randi_range(0, 3));
    } while (rooms.code[2] == rooms.code[1]);
    for (size_t i = 0; i < 4; ++i) {
        auto* p = make_child<Plate>(HazardEnv::from(context()));
        p->set_position({R::CODE_X[i], 0.0f, R::CODE_Z});
        p->setup(1.0f);
        p->set_colors(R::CODE_COLS[i], prop_kit::darkened(R::CODE_COLS[i], 0.45f));
        // The place in code_plates is the colour number that the code holds, so the order must
        // follow CODE_COLS and CODE_X.
        rooms.code_plates.emplace_back(p);
    }
    _code_on = glow(GREEN_ON);
    _code_off = glow(GREEN_OFF);
    for (size_t i = 0; i < 3; ++i) {
        auto* lamp = make_child<MeshInstance>(MeshCache::sphere_of(context().meshes), _code_off, "code_lamp");
        lamp->set_position({-0.8f + 0.8f * static_cast<float>(i), 3.9f, -57.65f});
        lamp->set_scale(glm::vec3(0.13f));
        _code_lamps[i] = lamp;
    }
    deco({0.0f, 5.0f, -57.7f}, {5.2f, 1.7f, 0.05f}, glow(DARK));
    // The code is the puzzle itself: shown with decor off too.
    if (!rooms.simon) {
        for (size_t i = 0; i < 3; ++i) {
            const float x = -1.6f + 1.6f * static_cast<float>(i);
            deco({x, 5.0f, -57.6f}, {1.3f, 1.3f, 0.08f}, glow(R::CODE_COLS[static_cast<size_t>(rooms.code[i])]));
            deco({x, 4.25f, -57.6f}, {0.3f, 0.2f, 0.06f}, glow(WHITE));
        }
        // _flash_mat stays null in these worlds, which is how _flash knows there is nothing to do.
        return;
    }
    _flash_mat = glow(LAMP_OFF);
    _flash_panel = deco({0.0f, 5.1f, -57.64f}, {3.2f, 1.2f, 0.08f}, _flash_mat);
    for (size_t i = 0; i < 3; ++i) {
        // One material slot per mark, since _flash colours the three separately.
        _mark_mats[i] = glow(LAMP_OFF);
        _flash_marks[i] = deco({-1.0f + static_cast<float>(i), 4.25f, -57.62f}, {0.3f, 0.2f, 0.06f}, _mark_mats[i]);
    }
}

void LevelEscape::_crate_mark() {
    // Where the crate goes is play, not scenery: marked with decor off too.
    const glm::vec3 t = rooms.crate_target;
    // The layers lie at rising heights so that each covers the one below: a gold square of 1.9 m,
    // a dark one of 1.5 m that leaves a 0.2 m gold border, then the cross.
    deco(t + glm::vec3(0.0f, 0.01f, 0.0f), {R::CRATE + 0.3f, 0.02f, R::CRATE + 0.3f}, glow(R::C_GOLD));
    deco(t + glm::vec3(0.0f, 0.025f, 0.0f), {1.5f, 0.02f, 1.5f}, material_for(prop_kit::darkened(_floor2, 0.3f)));
    // About 45 degrees each way, which makes the two strips an X inside the dark square.
    for (float a : {0.785f, -0.785f}) {
        MeshInstance* strip = deco(t + glm::vec3(0.0f, 0.04f, 0.0f), {1.76f, 0.02f, 0.18f}, glow(R::C_GOLD));
        strip->set_rotation({0.0f, a, 0.0f});
    }
}

void LevelEscape::_route() {
    for (const RouteWp& w : ROUTE) wp(w.z, w.w, 0.0f, w.y);
    // Each z here lies past a door, by 2 m for doors 0 to 2 and 1 m for door 3, and the point
    // given with it is further on still, clear of the door.
    cp(-20.0f, {0.0f, 1.0f, -21.0f});
    cp(-40.0f, {0.0f, 1.0f, -41.0f});
    cp(-60.0f, {0.0f, 1.0f, -61.0f});
    cp(-81.0f, {0.0f, 1.0f, -81.5f});
}

void LevelEscape::_set_crate(glm::vec3 p) {
    // The build and net_level_set both place the crate through here, which keeps the stored place
    // and the node together and the base on the floor.
    rooms.crate = {p.x, 0.0f, p.z};
    if (Node3D* c = crate_node.get()) c->set_position(rooms.crate);
}
