#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/door_row.h"
#include "hazards/hazard.h"

class Area;
class MeshInstance;
class StaticBody;
struct Material;

// A row of glass panes over a drop: the one real pane carries a racer, the others shatter and
// every bot of the round learns of it.
class GlassRow final : public Hazard, public NetSynced, public DoorRow {
public:
    static constexpr glm::vec3 PANE{2.6f, 0.25f, 2.6f};
    static constexpr int MAX_PANES = 8;  // the network number holds eight broken and eight tested bits
    static constexpr int SHARDS = 6;
    static constexpr float SHARD_GRAVITY = 20.0f;
    static constexpr float SHARD_SPIN = 3.0f;
    static constexpr float SHARD_DROP = 25.0f;  // below the row, shards are freed
    static constexpr glm::vec4 GLASS_COLOR{0.7f, 0.92f, 1.0f, 0.5f};
    static constexpr glm::vec4 TESTED_COLOR{0.6f, 1.0f, 0.75f, 0.6f};

    struct Pane {
        float x = 0.0f;
        bool real = false;
        NodeRef<StaticBody> body;
        NodeRef<MeshInstance> mesh;
        NodeRef<Area> sensor;
        bool broken = false;
        bool tested = false;
        // The pane's own material (null before setup).
        [[nodiscard]] Material* mat() const;
    };

    explicit GlassRow(const HazardEnv& env) : Hazard(env, "glass_row") {}

    std::vector<Pane> doors;

    // `xs` the panes' x relative to the row (at most MAX_PANES), `real_idx` the real one, `main`
    // the round controller whose racers' brains hear of broken panes.
    void setup(std::span<const float> xs, int real_idx, Main* p_main);

    Node& row_node() override { return *this; }
    [[nodiscard]] float row_z() const override { return global_position().z; }
    [[nodiscard]] size_t door_count() const override { return doors.size(); }
    [[nodiscard]] float door_x(int i) const override;
    // The pane has been stood on and shown to be real.
    [[nodiscard]] bool is_open(int i) const override;
    [[nodiscard]] bool is_real(int i) const override;
    [[nodiscard]] bool offers_is_gone() const override { return true; }
    [[nodiscard]] bool is_gone(int i) const override;

    [[nodiscard]] size_t shard_count() const { return _shards.size(); }

    // Bit i: pane i broken; bit i + 8: pane i tested.
    [[nodiscard]] float net_get() const override;
    // Only ever adds breaks and tested marks.
    void net_set(float v) override;
    void net_client() override { set_stepping(false); }

    void physics_process(double delta) override;
    void process(double delta) override;

private:
    struct Shard {
        NodeRef<MeshInstance> mesh;
        float speed = 0.0f;
    };

    void _build_pane(Pane& p);
    void _test(Pane& p);
    void _shatter(Pane& p);
    void _tell_bots(int i);
    [[nodiscard]] const Pane* _pane(int i) const;

    std::vector<Shard> _shards;  // in creation order
};
