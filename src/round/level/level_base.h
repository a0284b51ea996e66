#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "engine/core/node_ref.h"
#include "engine/core/value.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "round/level/checkpoint.h"
#include "round/level/level_context.h"
#include "round/level/level_hooks.h"
#include "round/level/level_mode.h"

class Anim;
class Brain;
class DirectionalLight;
class Main;
struct LevelRow;
class MeshInstance;
class NetSynced;
class Props;
class Racer;
class Snow;
class TeamRules;
class WorldEnvironment;

// The base of every level: the fields that tell the round how it works, the building operations,
// the hooks the round calls with their defaults, and the host-to-client sync of hazards and events.
class LevelBase : public Node3D {
public:
    static constexpr glm::vec4 C_WALL{0.95f, 0.95f, 1.0f, 1.0f};
    // The camera's default place and aim, from the followed racer.
    static constexpr glm::vec3 CAM_OFFSET{0.0f, 4.6f, 7.2f};
    static constexpr glm::vec3 CAM_LOOK{0.0f, 1.0f, -3.5f};

    // One box of `merged_boxes`.
    struct MergedBox {
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        glm::vec4 color{1.0f};
    };

    explicit LevelBase(std::string name = "level");
    ~LevelBase() override;

    // Set by the round before `build`.
    void set_context(LevelContext context) { _ctx = std::move(context); }
    const LevelContext& context() const { return _ctx; }
    Main* main() const { return _ctx.main; }
    // A text of the level in the interface language.
    [[nodiscard]] std::string tr(std::string_view text) const { return _ctx.translator->t(text); }

    LevelMode mode = LevelMode::RACE;
    std::string title;
    std::string goal;
    double round_time = 0.0;
    glm::vec3 cam_offset = CAM_OFFSET;
    glm::vec3 cam_look = CAM_LOOK;
    float kill_y = -12.0f;
    int lives = 0;
    float gravity_scale = 1.0f;
    glm::vec4 dust_color{0.95f, 0.92f, 0.85f, 0.9f};
    glm::vec4 wall_color = C_WALL;
    NodeRef<WorldEnvironment> env;
    NodeRef<DirectionalLight> sun;
    Image sky_image;  // the gradient of `sky_gradient`, kept for a renderer made later
    glm::vec2 respawn_spread{4.0f, 1.0f};
    std::string record_key = "best";
    std::vector<glm::vec3> spawn_points;
    std::vector<Checkpoint> checkpoints;
    std::vector<Waypoint> waypoints;
    std::vector<std::vector<Waypoint>> paths;
    bool wp_by_dist = false;
    std::vector<NodeRef<Node>> sweepers;
    std::vector<NodeRef<Node>> pendulums;
    std::vector<NodeRef<Node>> door_walls;

    // Takes the level's row (level_rows/): mode, texts, lives, round time, kill line, camera,
    // environment, sky and colours. A level calls it first in its `build`; an id without a row
    // changes nothing.
    void apply_row(std::string_view id);
    void apply_row(const LevelRow& row);

    // Every level lays itself out here, once.
    virtual void build() = 0;
    // Race levels: the z of the finish line.
    [[nodiscard]] virtual std::optional<float> finish_z() const { return std::nullopt; }

    // Hooks with defaults.
    virtual void on_respawn(Racer& /*r*/) {}
    [[nodiscard]] virtual float friction_at(glm::vec3 /*pos*/) const { return 1.0f; }
    [[nodiscard]] virtual std::string status_text() const { return {}; }
    [[nodiscard]] virtual std::string center_text() const { return {}; }
    [[nodiscard]] virtual std::unique_ptr<Brain> make_brain(Main& main, double skill);
    // Stops the level's own step and lets every synchronised node mirror the host. Overrides call
    // the base first.
    virtual void net_client();
    [[nodiscard]] virtual Value net_level() const { return Value(Value::Array{}); }
    virtual void net_level_set(const Value& /*v*/) {}
    virtual void net_event(const Value::Array& /*args*/) {}

    // Optional behaviour, offered by returning this.
    virtual TeamRules* team_rules() { return nullptr; }
    virtual SurvivalHooks* survival_hooks() { return nullptr; }
    virtual BoardHooks* board_hooks() { return nullptr; }
    virtual ResultHooks* result_hooks() { return nullptr; }
    virtual CameraHooks* camera_hooks() { return nullptr; }
    virtual LogHooks* log_hooks() { return nullptr; }
    virtual FinishHooks* finish_hooks() { return nullptr; }

    // Hazard sync, the same on every peer.
    void collect_net_nodes();
    size_t net_node_count() const { return _net_nodes.size(); }
    Node* net_node(size_t i) const { return i < _net_nodes.size() ? _net_nodes[i].node.get() : nullptr; }
    [[nodiscard]] std::vector<float> net_state() const;
    void apply_net_state(std::span<const float> a);
    // Host only: sends a level event ([tag, values...]) to the clients.
    void net_emit(const Value::Array& args);

    // Building operations.
    Node3D* box(glm::vec2 center_xz, float top, glm::vec3 size, glm::vec4 c, bool solid = true);
    void platform(float z0, float z1, float width, float top, glm::vec4 c, bool walls = true);
    void ramp(float z0, float length, float width, float top, float rise, glm::vec4 c);
    Node3D* disc(glm::vec2 center_xz, float top, float radius, float height, glm::vec4 c, bool solid = true,
                 int segs = 20);
    [[nodiscard]] MaterialPtr glow(glm::vec4 c, float alpha = 1.0f) const;
    MeshInstance* deco(glm::vec3 pos, glm::vec3 size, MaterialPtr m);
    MeshInstance* merged_boxes(std::span<const MergedBox> boxes);
    [[nodiscard]] Props props() const;
    Anim* anim(glm::vec3 pos, glm::vec3 spin = glm::vec3(0.0f), float bob = 0.0f, float speed = 1.0f);
    Snow* snow(glm::vec4 c = glm::vec4(1.0f), int amount = 160, float size = 0.12f, float fall = 2.0f);
    void pave(Props& p, float z0, float z1, float y, float width, std::span<const glm::vec4> colors,
              float tile = 2.0f, float x0 = 0.0f) const;
    void fence(Props& p, float z0, float z1, float y0, float y1, float half, glm::vec4 post, glm::vec4 rail,
               std::span<const float> sides = SIDES_BOTH) const;
    void banner(Props& p, glm::vec3 pos, float face, glm::vec4 cloth, glm::vec4 emblem,
                glm::vec4 pole = {0.42f, 0.27f, 0.16f, 1.0f}, float h = 6.0f) const;
    void finish_arch(float z, float width, float top);
    void wp(float z, float w, float x = 0.0f, float y = 0.0f);
    void cp(float trigger_z, glm::vec3 spawn);
    void setup_env(glm::vec3 sky = {0.56f, 0.8f, 0.98f});
    void sky_gradient(glm::vec3 top, glm::vec3 horizon, glm::vec3 sun_color = glm::vec3(1.0f),
                      glm::vec3 ambient = {0.75f, 0.78f, 0.9f}, float sun_energy = 1.0f);

    // The shared plain lit material of a colour; adjusting it changes every box of that colour.
    MaterialPtr material_for(glm::vec4 c);
    size_t material_count() const { return _materials.size(); }
    // The post colour of `finish_arch` for the current `wall_color`.
    [[nodiscard]] glm::vec4 arch_post_color() const;

    static constexpr float SIDES_BOTH_DATA[2] = {-1.0f, 1.0f};
    static constexpr std::span<const float> SIDES_BOTH{SIDES_BOTH_DATA};

private:
    struct NetEntry {
        NodeRef<Node> node;
        NetSynced* synced = nullptr;  // valid while `node` resolves
    };

    LevelContext _ctx;
    std::map<std::array<float, 4>, MaterialPtr> _materials;
    std::vector<NetEntry> _net_nodes;
};
