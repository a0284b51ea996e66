#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class BubbleGame;

// The unattended test player: every 0.25 s it tries a fan of aim angles, fires at the one whose
// landing cell bursts the biggest group of the loaded colour (with no burst in reach, at the
// shallowest landing cell), and goes on after each level's end until its stopping rule says
// quit. It never selects a power.
class BubbleBot {
public:
    static constexpr float PERIOD = 0.25f;
    static constexpr int ANGLES = 66;
    static constexpr float ANGLE_STEP = 0.04f;
    static constexpr float END_WAIT = 1.0f;
    static constexpr int STOP_LEVEL = 6;
    static constexpr uint64_t STOP_MS = 240'000;
    static constexpr size_t BURST = 3;  // balls of a colour that burst together
    static constexpr int HANG_ROW = 8;  // two rows under the deepest starting board (rows 0 to 6)

    enum class EndAction { WAIT, NEXT, QUIT };

    // The i-th tried angle, from the index so that the fan has the same 66 angles everywhere.
    static float angle(int i);
    // The angle the player would fire at now (the leftmost of equal scores).
    static float best_angle(const BubbleGame& game);
    static float score_angle(const BubbleGame& game, float a);
    // "BULE <state> nivel <level> scor <score> lovituri ramase <shots> timp <seconds>".
    static std::string end_line(const BubbleGame& game);

    // In play with no panel open: aims and fires when its timer allows.
    void play(BubbleGame& game, float delta);
    // After a level's end: waits, then says whether to print the end line and go on or quit.
    [[nodiscard]] EndAction end_step(const BubbleGame& game, float delta, uint64_t ms_since_start);
    float timer() const { return _t; }

private:
    float _t = 0.0f;
};
