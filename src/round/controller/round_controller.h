#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "engine/render/texture.h"
#include "round/controller/round_services.h"

class DetailCull;
class LevelBase;
class Value;
class Racer;
class RacerChecks;

// The round controller: the root of the round screen. Builds the level, seats the racers, runs
// COUNTDOWN -> RUNNING -> RESULTS in the fixed step and offers the round's services.
class Main : public Node3D {
public:
    static constexpr double COUNTDOWN = 3.0;
    static constexpr double GRACE_AFTER_FIRST = 40.0;
    static constexpr double WAIT_AFTER_PLAYER = 7.0;
    static constexpr std::string_view RECORD_FILE = "zibo_record.cfg";
    static constexpr glm::vec3 PODIUM_POS{0.0f, 60.0f, 400.0f};
    static constexpr std::array<glm::vec3, 3> PODIUM = {{{0.0f, 1.2f, 0.0f}, {-1.8f, 0.8f, 0.0f}, {1.8f, 0.5f, 0.0f}}};
    static constexpr int SNAP_EVERY = 2;
    static constexpr double ONLINE_RESULTS_WAIT = 9.0;
    static constexpr float RACER_DETAIL_FAR = 22.0f;
    static constexpr float SMALL_PART = 1.6f;
    static constexpr float SMALL_PART_FAR = 38.0f;
    // The finish counts only above this height.
    static constexpr float FINISH_MIN_Y = 2.0f;
    // Where racers start or come back on a level without spawn points.
    static constexpr glm::vec3 NO_SPAWN_POINT{0.0f, 1.0f, 0.0f};

    // The numbers travel in snapshots.
    enum class State { COUNTDOWN = 0, RUNNING = 1, RESULTS = 2 };

    explicit Main(RoundServices services);
    ~Main() override;

    // What levels, hazards, brains, racers, the display and the results read of the round.
    // The level: the first child, alive as long as the controller.
    [[nodiscard]] LevelBase* level() const { return _level; }
    // Every racer, in spawn order; the same order on every peer.
    [[nodiscard]] const std::vector<Racer*>& racers() const { return _racers; }
    // The local player's racer; the first racer when nobody plays here.
    [[nodiscard]] Racer* player() const { return _player; }
    [[nodiscard]] State state() const { return _state; }
    // The round clock: from -COUNTDOWN, 0 at the start signal.
    [[nodiscard]] double race_time() const { return _race_time; }
    [[nodiscard]] const std::vector<Racer*>& finish_order() const { return _finish_order; }
    [[nodiscard]] const std::vector<Racer*>& out_order() const { return _out_order; }
    // -1 while nobody has finished.
    [[nodiscard]] double first_finish_t() const { return _first_finish_t; }
    [[nodiscard]] bool autotest() const { return _autotest; }
    // Qualifying places of this round (0 outside the knockout show).
    [[nodiscard]] int q() const { return _q; }
    // Set when the results are presented.
    [[nodiscard]] const std::vector<Racer*>& qualified() const { return _qualified; }
    [[nodiscard]] bool can_continue() const { return _can_continue; }
    // The session's roles, taken at start-up.
    [[nodiscard]] bool net_host() const { return _net_host; }
    [[nodiscard]] bool net_client() const { return _net_client; }
    // A network game in which no racer is played on this machine.
    [[nodiscard]] bool spectator() const { return _spectator; }
    [[nodiscard]] TextureHandle shadow_tex() const { return _shadow_tex; }
    [[nodiscard]] TextureHandle dust_tex() const { return _dust_tex; }

    // A network client mirrors the host's state and clock.
    void set_state(State state) { _state = state; }
    void set_race_time(double t) { _race_time = t; }
    // `r` crossed the finish line now: its time, the finish order and the first finish.
    void record_finish(Racer& r);
    // `r` went out by the level's own rule (its `before_results`): appended to the out order.
    void record_out(Racer& r);
    // A network client takes the host's finish order and first finish from a snapshot.
    void mirror_finishes(std::vector<Racer*> order, double first_finish_t);
    // What the results decided: who goes on and whether the show can continue from here.
    void set_results(std::vector<Racer*> qualified, bool can_continue);
    // A round put together by hand, without the start-up (tests and tools): the level and the
    // racers live elsewhere and are only pointed to.
    void use_level(LevelBase* level) { _level = level; }
    // Appends `r`; an `is_player` racer becomes the player when there is none yet.
    void add_racer(Racer& r);
    void clear_racers();

    // Services for levels, hazards, brains and racers.
    [[nodiscard]] bool running() const { return _state == State::RUNNING; }
    void toast(std::string_view text);
    // Takes a life or eliminates; true when `r` went out. Pass only racers that are not out.
    bool hurt(Racer& r);
    [[nodiscard]] std::vector<Racer*> _alive() const;
    [[nodiscard]] glm::vec2 cam_input(glm::vec2 v) const;

    // Rules, also read by the display and the results.
    [[nodiscard]] std::vector<Racer*> _ranking() const;
    [[nodiscard]] bool _round_over() const;
    [[nodiscard]] std::string _music_for() const;
    [[nodiscard]] int alive_n() const;

    // Ends the round now: the level's `before_results`, then the results.
    void _show_results();
    // The results without the level's `before_results` (an unattended round cut short).
    void _present_results();
    // The network layer hands a client the host's results (`from_peer`: the sender's id).
    void net_results(const Value& data, int from_peer);

    const RoundServices& services() const { return _svc; }
    // The start-up steps in the order they ran (one name each).
    const std::vector<std::string_view>& startup_steps() const { return _startup_log; }
    // How many spawn points were reused because the level has fewer than racers.
    int spawn_wraps() const { return _spawn_wraps; }
    uint64_t step_count() const { return _steps; }
    const DetailCull& detail_cull() const { return *_cull; }

    void physics_process(double delta) override;
    void process(double delta) override;

protected:
    void enter_tree() override;

private:
    void _start();
    void _step(std::string_view name);
    // Start-up, one function per step.
    void _reseed_from_clock();
    void _copy_autotest();
    void _cap_dedicated_fps();
    void _ensure_roster();
    void _ensure_input_map();
    void _make_textures();
    void _restore_music_volume();
    void _take_net_roles();
    void _create_level();
    void _seed_level();
    void _build_level();
    void _add_extras();
    void _enhance_level();
    void _start_music();
    void _reseed_after_build();
    void _collect_net_nodes();
    void _set_q();
    void _spawn_racers();
    void _build_display();
    void _prepare_switches();
    void _send_client_ready();

    // Spawning.
    std::unique_ptr<Racer> _make_racer(int seat, bool& is_player);
    void _give_brain(Racer& r, int seat, bool is_player);
    [[nodiscard]] glm::vec3 _spawn_point(size_t k, const std::vector<size_t>& order);

    // The fixed step.
    void _go();
    void _eliminate(Racer& r);
    void _play(std::string_view name, float volume_db = 0.0f, float pitch = 1.0f);
    void _center(std::string_view text, double seconds);
    void _frame_keys();

    RoundServices _svc;
    LevelBase* _level = nullptr;
    std::vector<Racer*> _racers;
    Racer* _player = nullptr;
    State _state = State::COUNTDOWN;
    double _race_time = -COUNTDOWN;
    std::vector<Racer*> _finish_order;
    std::vector<Racer*> _out_order;
    double _first_finish_t = -1.0;
    bool _autotest = false;
    int _q = 0;
    std::vector<Racer*> _qualified;
    bool _can_continue = false;
    bool _net_host = false;
    bool _net_client = false;
    bool _spectator = false;
    TextureHandle _shadow_tex;
    TextureHandle _dust_tex;
    bool _started = false;
    std::vector<std::string_view> _startup_log;
    int _spawn_wraps = 0;
    uint64_t _steps = 0;
    std::unique_ptr<RacerChecks> _checks;
    std::unique_ptr<DetailCull> _cull;
};
