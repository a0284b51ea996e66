#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "levels/course_bot/bot_brain.h"

class CoopCourse;
struct CoopZone;
class Plate;

// The co-op workshop's bot: the course bot, and in each co-op zone either a runner ("go") that
// waits a little for the gate, lift or bridge before taking the long way, or a helper ("help")
// that stands on a plate for a while so that others can pass.
class CoopBrain final : public BotBrain {
public:
    static constexpr std::string_view KIND = "coop";
    static constexpr std::string_view GO = "go";
    static constexpr std::string_view HELP = "help";
    static constexpr float REACHED = 0.35f;
    static constexpr double HELP_CHANCE = 0.85;
    static constexpr double DBG_EVERY = 2.0;
    static constexpr float DBG_SLOW = 0.5f;

    CoopBrain(Main& main, CoopCourse& course, double skill);
    ~CoopBrain() override;

    CoopCourse& course;
    double altruism = 0.0;
    int _zone = -1;  // index into the course's zones; -1 outside them
    std::string_view _role;
    NodeRef<Plate> _plate;
    double _help_t = 0.0;
    double _wait_t = 0.0;
    double _dbg_t = 0.0;
    bool _dbg = false;  // ZIBO_COOP set
    int _stone = -1;    // the pillar being hopped to; past the last, the far bank

    [[nodiscard]] std::string_view kind() const override { return KIND; }
    void update(Racer& racer, double delta) override;
    void reset_waypoint(Racer& racer) override;

    // Steers toward (x, z) at the course bot's speed; true (and a still stick) once within reach.
    bool steer_to(Racer& racer, float x, float z) const;
    // Steers along the lane at x, 3 m ahead but at most 2 m past the zone's end.
    void steer_lane(Racer& racer, const CoopZone& zone, float x) const;

private:
    void _leave();
    void _enter(int zone, const Racer& racer);
    // The help time runs; true while the bot still helps.
    bool _help(Racer& racer, double delta);
    void _door(Racer& racer, const CoopZone& zone, double delta);
    void _lift(Racer& racer, const CoopZone& zone, double delta);
    void _bridge(Racer& racer, const CoopZone& zone, double delta);
    // Along the pillars: one pillar at a time, at a pace that lands each hop on the next top.
    void _hop(Racer& racer, const CoopZone& zone);
    [[nodiscard]] bool _ground_ahead(const Racer& racer) const;
    void _debug_line(const Racer& racer, const CoopZone& zone, double delta);
    [[nodiscard]] bool _claimed_by_other(const Plate& p) const;

    NodeRef<Node> _course_node;  // the level behind `course`, to know it still stands
};
