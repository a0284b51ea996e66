#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/core/random.h"
#include "levels/party/hide/hide_arena.h"
#include "round/level/level_base.h"
#include "round/level/level_hooks.h"

class EventValues;
class Plate;
class Props;
class Racer;

// "hide": hide-and-seek on a walled meadow with bushes and rocks. One racer is Dino, dressed as a
// dinosaur: it counts at its den while the others hide, then hunts. A touch locks a hider in the
// cage; a free hider holding the button frees the cage; crouching in a bush hides, a roar
// exposes who moves. At the end the caught go out, and Dino too unless it holds half the hiders.
class LevelHide final : public LevelBase,
                        public HideArena,
                        public SurvivalHooks,
                        public BoardHooks,
                        public ResultHooks {
public:
    static constexpr std::string_view ID = "hide";
    static constexpr uint64_t SEED_BASE = 7309;
    static constexpr uint64_t SEED_STEP = 7919;
    static constexpr float HALF = 20.0f;
    static constexpr double HIDE_TIME = 12.0;
    static constexpr float TOUCH = 1.2f;
    static constexpr float TOUCH_UP = 1.5f;
    static constexpr float BUSH_R = 1.35f;
    static constexpr float SEE_FAR = 15.0f;
    static constexpr float SEE_CROUCHED = 0.55f;
    static constexpr float SEE_NEAR = 2.2f;
    static constexpr float STILL = 1.0f;
    static constexpr float CREEP = 3.2f;
    static constexpr double RESCUE_TIME = 2.0;
    static constexpr double ROAR_EVERY = 11.0;
    static constexpr float ROAR_R = 11.0f;
    static constexpr float ROAR_MOVING = 0.8f;
    static constexpr double SPOT_TIME = 3.0;
    static constexpr glm::vec3 CAGE{14.0f, 0.0f, 14.0f};
    static constexpr glm::vec3 DEN{0.0f, 0.0f, -15.0f};
    static constexpr glm::vec3 BUTTON{9.0f, 0.0f, 10.0f};
    static constexpr glm::vec4 C_DINO{0.35f, 0.75f, 0.3f, 1.0f};
    static constexpr float ROCK_H = 2.2f;
    static constexpr float DINO_SPEED = 1.1f;
    static constexpr double MAX_PHASE_T = 3600.0;

    LevelHide() : LevelBase("level_hide") {}

    int v = 0;
    Random rng;
    int dino = -1;  // index in the round's racers
    int phase = 0;
    double phase_t = HIDE_TIME;
    std::vector<glm::vec3> bushes;
    std::vector<HideRock> rocks;
    // In the cage, in the order they came in, with the race time of the catch.
    std::vector<std::pair<int, double>> caught;
    std::map<int, double> ever_caught;
    std::map<int, double> spotted;
    NodeRef<Plate> button;
    double _rescue = 0.0;
    double _roar_t = ROAR_EVERY;
    NodeRef<Node3D> _tail;
    glm::vec4 C_GRASS{1.0f}, C_GRASS2{1.0f}, C_BUSH{1.0f}, C_ROCK{1.0f};

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] std::string center_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_event(const Value::Array& args) override;
    void physics_process(double delta) override;
    void process(double delta) override;

    SurvivalHooks* survival_hooks() override { return this; }
    BoardHooks* board_hooks() override { return this; }
    ResultHooks* result_hooks() override { return this; }
    [[nodiscard]] int alive_count() const override;
    void before_results() override;
    [[nodiscard]] std::optional<std::string> live_status(const Racer& r) const override;
    [[nodiscard]] std::optional<std::string> hud_rank() const override;
    [[nodiscard]] std::optional<std::string> result_text(const Racer& r) const override;

    // The bot's view and the level's own queries.
    [[nodiscard]] Racer* seeker() const override { return racer_at(dino); }
    [[nodiscard]] bool is_dino(const Racer& r) const override { return dino >= 0 && seeker() == &r; }
    [[nodiscard]] bool in_bush(const Racer& r) const override;
    [[nodiscard]] bool hidden(const Racer& r) const;
    [[nodiscard]] bool dino_sees(const Racer& r) const override;
    [[nodiscard]] int hunt_phase() const override { return phase; }
    [[nodiscard]] bool is_caught(const Racer& r) const override;
    [[nodiscard]] int caught_count() const override { return static_cast<int>(caught.size()); }
    [[nodiscard]] glm::vec3 button_pos() const override { return BUTTON; }
    [[nodiscard]] std::span<const glm::vec3> bush_list() const override { return bushes; }
    [[nodiscard]] std::span<const HideRock> rock_list() const override { return rocks; }
    [[nodiscard]] glm::vec3 den() const override { return DEN; }

    [[nodiscard]] Racer* racer_at(int i) const;
    [[nodiscard]] int index_of(const Racer& r) const;
    void choose_dino();
    void roar();
    void catch_racer(int i);
    void free_all();

private:
    void _world();
    void _field();
    void _bushes_and_rocks();
    void _cage();
    void _make_dino(int i);
    void _hunt(double delta);
    void _rescue_step(double delta);
    [[nodiscard]] bool _local(const Racer& r) const;
    [[nodiscard]] bool _is_spotted(int i) const { return spotted.count(i) > 0; }
    void _play(std::string_view name, float db) const;
    void _on_roar(const EventValues& e);
    void _on_caught(const EventValues& e);
    void _on_free(const EventValues& e);

    // Scenery, in level_hide_scenery.cpp.
    void _scenery();
    void _bush_decor(Props& p);
    void _rock_decor(Props& p) const;
    void _border_decor(Props& p) const;
    void _cage_decor(Props& p) const;
    void _den_decor(Props& p) const;
};

[[nodiscard]] std::unique_ptr<LevelBase> make_level_hide();
