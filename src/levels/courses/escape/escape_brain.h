#pragma once

#include <map>

#include <glm/glm.hpp>

#include "levels/course_bot/bot_brain.h"

class EscapeRooms;
class Racer;

// The course bot of the escape rooms: works the puzzle of a closed room with the other bots
// through the rooms' claims (three plates, the key, the switches, the code, the crate), then
// crosses the false-tile bridge by the hint it saw and the tiles it saw fall.
class EscapeBrain final : public BotBrain {
public:
    static constexpr float REACHED = 0.25f;
    static constexpr double BRIDGE_PATIENCE = 3.5;
    static constexpr double DBG_EVERY = 2.0;

    EscapeBrain(Main& main, EscapeRooms& rooms, double skill) : BotBrain(main, skill), rooms(rooms) {}

    EscapeRooms& rooms;
    int _plate = -1;
    int _step = 0;
    int _code_target = -1;
    int _sw_i = -1;
    bool _sw_done = false;
    std::map<int, int> _known;  // bridge row -> the column believed safe
    double _bridge_wait = 0.0;
    double _dbg_t = 0.0;

    void update(Racer& racer, double delta) override;
    void reset_waypoint(Racer& racer) override;

    // Steers toward p (slowly within the last metre); true once within REACHED.
    bool steer(Racer& racer, glm::vec3 p, bool slowly = false) const;
    void free_claims();
    // The column this bot takes on a bridge row: the one it remembers, else a guess among those
    // not seen falling (remembered).
    int column_for(int row);
    // Whether this brain holds a plate or one of the room tasks.
    [[nodiscard]] bool holds_room_task() const;

private:
    void _plates(Racer& racer);
    void _key(Racer& racer);
    void _climb(Racer& racer);
    void _switches(Racer& racer);
    void _code(Racer& racer);
    void _code_line(const Racer& racer);
    void _crate(Racer& racer);
    void _bridge(Racer& racer, double delta);
    void _cross(Racer& racer);
    // Takes a task when nobody holds it; true when this brain holds it.
    bool _take(std::string_view task);
    [[nodiscard]] double _uniform(double a, double b) const;
    [[nodiscard]] bool _chance(double p) const;
    [[nodiscard]] int _int(int a, int b) const;
};
