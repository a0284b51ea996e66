#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/door_row.h"
#include "hazards/hazard.h"

class Area;
class MeshInstance;
class StaticBody;
struct Material;

// A wall of five doors across the course: the real ones open when run into, the fake ones throw
// the racer back and tell its brain.
class DoorWall final : public Hazard, public NetSynced, public DoorRow {
public:
    static constexpr int DOORS = 5;
    static constexpr float DOOR_W = 2.6f;
    static constexpr float POST_W = 0.5f;
    static constexpr float H = 3.6f;
    static constexpr float OPEN_TIME = 0.35f;
    static constexpr float FLASH_TIME = 0.3f;
    static constexpr std::array<glm::vec4, 3> DOOR_COLORS = {
        glm::vec4{1.0f, 0.6f, 0.2f, 1.0f}, glm::vec4{0.35f, 0.6f, 1.0f, 1.0f}, glm::vec4{0.95f, 0.4f, 0.7f, 1.0f}};
    static constexpr glm::vec4 FRAME_COLOR{0.95f, 0.95f, 1.0f, 1.0f};
    static constexpr glm::vec4 FLASH_COLOR{0.9f, 0.15f, 0.15f, 1.0f};
    static constexpr glm::vec3 BOUNCE{0.0f, 3.5f, 6.0f};  // back toward +z, the way the racer came

    struct Door {
        float x = 0.0f;
        bool real = false;
        bool open = false;
        float t = 0.0f;
        float flash = 0.0f;
        NodeRef<StaticBody> shape;
        NodeRef<Node3D> pivot;
        NodeRef<Area> area;
        int racers_in = 0;  // in `area`, by its entries and exits
        NodeRef<MeshInstance> panel;
        glm::vec4 color{1.0f};
        // The panel's own material (null before setup); levels may recolour it.
        [[nodiscard]] Material* mat() const;
    };

    explicit DoorWall(const HazardEnv& env) : Hazard(env, "door_wall") {}

    std::array<Door, DOORS> doors{};
    // Posts and lintel: one part with a material of its own, which levels find by its colour.
    NodeRef<MeshInstance> frame;

    // Place the wall first. `num_real` is 1 or 2 in use; it is kept within 1 to DOORS.
    void setup(int num_real);
    [[nodiscard]] Material* frame_mat() const;
    [[nodiscard]] int real_count() const;

    Node& row_node() override { return *this; }
    [[nodiscard]] float row_z() const override { return global_position().z; }
    [[nodiscard]] size_t door_count() const override { return doors.size(); }
    [[nodiscard]] float door_x(int i) const override;
    [[nodiscard]] bool is_open(int i) const override;
    [[nodiscard]] bool is_real(int i) const override;

    // Bit i set when door i is open.
    [[nodiscard]] float net_get() const override;
    // Opens the doors whose bits are set; never closes one.
    void net_set(float v) override;
    // The step keeps running on clients to swing the doors a snapshot opened.
    void net_client() override {}

    void physics_process(double delta) override;

private:
    void _build_frame();
    void _build_door(int i);
    void _open(Door& d, float volume_db);
    void _swing(Door& d, float delta);
    void _touch(int i);
    void _bounce(int i, Racer& r);
    [[nodiscard]] const Door* _door(int i) const;
};
