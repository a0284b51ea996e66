#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "levels/party/wave/wave_arena.h"
#include "round/level/level_base.h"

class BlockWave;
class EventValues;
class Props;

// "wave": a square sandstone arena in the sea swept by waves of low and high blocks from its
// four sides, faster and more often as the round goes on.
class LevelWave final : public LevelBase, public WaveArena {
public:
    static constexpr std::string_view ID = "wave";
    static constexpr float HALF = 9.0f;
    static constexpr int LANES = 9;
    static constexpr std::array<glm::vec3, 4> DIRS = {{{0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}}};
    static constexpr double FIRST_WAVE = 1.5;
    static constexpr double MIN_SPEED = 0.5;
    static constexpr double MAX_SPEED = 20.0;
    static constexpr glm::vec4 C_SAND{0.9f, 0.78f, 0.55f, 1.0f};

    LevelWave() : LevelBase("level_wave") {}

    std::vector<NodeRef<BlockWave>> waves;
    double _t = 0.0;
    double _next = FIRST_WAVE;
    int _n = 0;

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_event(const Value::Array& args) override;
    void physics_process(double delta) override;

    [[nodiscard]] std::span<const NodeRef<BlockWave>> crossing_waves() const override { return waves; }

    // The lane codes of a new wave at ramp k (host draws).
    [[nodiscard]] std::vector<int> _lane_types(double k);
    // The wave of a host-made or announced wave.
    BlockWave* make_wave(int d, const std::vector<int>& types, float speed);

private:
    void _new_wave();
    void _on_wave(const EventValues& e);
    void _play(std::string_view name, float db, float pitch) const;

    // Scenery.
    void _scenery();
    void _arena_decor(Props& p) const;
    void _sea_decor(Props& p) const;
    void _tower(Props& p) const;
    void _whale();
    void _buoys();
};

[[nodiscard]] std::unique_ptr<LevelBase> make_level_wave();
