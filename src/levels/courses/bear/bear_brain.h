#pragma once

#include "levels/course_bot/bot_brain.h"

class LevelBear;

// The course bot that stops while the bear watches: a little after it begins to turn, later when
// greedy, and a little after the song begins again.
class BearBrain : public BotBrain {
public:
    BearBrain(Main& main, double skill) : BotBrain(main, skill) {}

    double _stop_in = -1.0;
    double _go_in = 0.0;
    int _last_state = -1;
    bool _greedy = false;

    void update(Racer& racer, double delta) override;

private:
    // Over the stumps: slower, and a hop from every edge.
    void _stump_jump(Racer& racer, const LevelBear& bear);
};
