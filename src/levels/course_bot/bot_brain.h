#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "levels/course_bot/typed_view.h"
#include "round/brains/brain.h"
#include "round/level/checkpoint.h"

class DangerSource;
class DoorRow;
class LevelBase;
class LowGate;
class Main;
class Node;
class Node3D;
class Random;
class ThreatSource;

// What a bot of skill s may do, each a chance or a margin that grows or shrinks with s.
struct BotOdds {
    double speed_factor = 0.0;  // stick length
    double crouch_ahead = 0.0;  // m before a low gate
    double hesitate = 0.0;      // at a "turn" waypoint
    double jitter = 0.0;        // half range added to the aim's x; 0 from skill 0.7 on
    double wait = 0.0;          // for a timed hazard, once per approach
    double gap = 0.0;
    double sweeper = 0.0;
    double dodge = 0.0;         // a big log
    double small_log = 0.0;
    double open_door = 0.0;
    double real_door = 0.0;     // among the untried doors
    double dive = 0.0;          // at the finish, whatever the skill

    [[nodiscard]] static BotOdds for_skill(double s);
};

// The bot of the obstacle courses: follows the level's waypoints on a lane of its own, picks doors,
// waits for pendulums, jumps gaps, bars and small logs, dodges big logs, crouches under low gates,
// frees itself when stuck and sometimes dives over the finish line.
class BotBrain : public Brain, public DoorAware {
public:
    static constexpr float RUN_SPEED_EST = 7.5f;
    static constexpr float REACH_DIST = 1.1f;
    static constexpr float REACH_Z = 0.4f;
    static constexpr float GAP_AHEAD = 1.3f;
    static constexpr double GAP_CD = 0.35;
    static constexpr double SWEEPER_CD = 0.6;
    static constexpr double DODGE_CD = 0.6;
    static constexpr double LOG_CD = 0.5;
    static constexpr double DIVE_CD = 0.5;
    static constexpr double STUCK_TIME = 1.0;
    static constexpr double DOOR_REEVAL = 0.5;

    // One door or pane of a door row as the bot sees it.
    struct DoorSeen {
        float x = 0.0f;
        bool open = false;
        bool real = false;
        bool gone = false;
    };
    // A door row read for one step.
    struct RowSeen {
        Node* row = nullptr;
        float z = 0.0f;
        std::vector<DoorSeen> doors;
    };

    BotBrain(Main& main, double skill);

    Main& main;
    double skill;
    double speed_factor;
    float lane;
    size_t wp_idx = 0;
    size_t path_idx = 0;

    void update(Racer& racer, double delta) override;
    void reset_waypoint(Racer& racer) override;
    DoorAware* door_aware() override { return this; }
    void on_fake_door(Node& row, int i) override;

    // The door choice for `row` (re-evaluation time counted by `delta`): the target door index,
    // or -1 for a row without doors.
    int choose_door(const RowSeen& row, glm::vec3 pos, double delta);
    // Reads a level's door row; false for a node that is no door row.
    [[nodiscard]] static bool read_row(Node& node, RowSeen& out);
    static void read_row(DoorRow& row, RowSeen& out);

    [[nodiscard]] const BotOdds& odds() const { return _odds; }
    [[nodiscard]] double hesitation() const { return _hesitation; }
    [[nodiscard]] double stuck_time() const { return _stuck_t; }
    [[nodiscard]] bool is_waiting() const { return _waiting; }
    [[nodiscard]] int door_target() const { return _door_target; }
    [[nodiscard]] const std::vector<int>& tried_doors() const { return _tried; }
    // The waypoint list this bot follows.
    [[nodiscard]] const std::vector<Waypoint>* route() const;
    [[nodiscard]] glm::vec3 aim_point(const Waypoint& w) const;

private:
    // How one timed hazard is being approached.
    enum class Care : signed char { UNDECIDED, CAREFUL, CARELESS };

    [[nodiscard]] bool _chance(double p) const;
    [[nodiscard]] double _uniform(double a, double b) const;
    void _crouch(Racer& racer);
    void _advance(const Racer& racer, const std::vector<Waypoint>& wps);
    [[nodiscard]] glm::vec3 _target(const Racer& racer, const Waypoint& w, double delta);
    void _steer(Racer& racer, glm::vec3 target);
    void _timed_hazards(Racer& racer);
    void _gap_jump(Racer& racer);
    void _sweepers(Racer& racer, double delta);
    void _logs(Racer& racer, double delta);
    void _unstick(Racer& racer, double delta);
    void _finish_dive(Racer& racer);
    [[nodiscard]] bool _is_tried(int i) const;
    [[nodiscard]] int _random_of(const std::vector<int>& list) const;

    BotOdds _odds;
    double _jump_cd = 0.0;
    double _dive_cd = 0.0;
    double _dodge_cd = 0.0;
    double _stuck_t = 0.0;
    double _hesitation = 0.0;
    bool _waiting = false;
    std::vector<double> _sweeper_t;
    std::vector<Care> _care;
    bool _gates_read = false;
    std::vector<NodeRef<LowGate>> _gates;
    // The door choice.
    NodeRef<Node> _door_row;
    int _door_target = -1;
    std::vector<int> _tried;
    double _door_t = 0.0;
    RowSeen _seen;  // reused every step
    TypedView<const Node3D> _pendulum_bodies;
    TypedView<const DangerSource> _pendulum_sources;
    TypedView<const ThreatSource> _sweeper_sources;
    TypedView<DoorRow> _door_rows;
    std::vector<int> _open_list, _untried, _real_untried, _any;
};
