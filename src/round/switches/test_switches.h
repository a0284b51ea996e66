#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"
#include "round/controller/round_report.h"
#include "round/controller/round_seams.h"
#include "round/switches/shot_plans.h"

class Main;

// What the app hands the round's test tooling; every function may be empty.
struct TestSwitchesDeps {
    std::string driver;                           // the graphics back end in use, for the start line
    std::function<FrameFigures()> frame_figures;  // this frame's counters and cpu times
    std::function<Image()> capture;               // the screen's current image
    bool capture_bottom_up = false;               // the capture's first row is the bottom one
    std::string shot_folder;                      // the per-user data folder
    std::function<void()> on_results_shot;        // told once the results shot was saved
};

// Unattended rounds, screenshots, measurement switches and their console lines:
// the round's tooling behind "--autotest", "--shots", ZIBO_OFF and ZIBO_DBG.
class TestSwitches final : public RoundTestSwitches {
public:
    static constexpr double REPORT_EVERY = 10.0;
    static constexpr double FORCE_RESULTS_AT = 240.0;
    static constexpr double FPS_EVERY = 5.0;
    static constexpr double RESULTS_SHOT_AFTER = 1.5;
    // A racer caught mid-hop looks as if it floated over its step: the shot waits this much
    // longer for a moment when everyone on the podium stands.
    static constexpr double RESULTS_SHOT_STAND_WAIT = 2.0;
    static constexpr std::string_view RESULTS_SHOT_PREFIX = "rezultat_";

    explicit TestSwitches(TestSwitchesDeps deps = {});

    // Start-up: the plan, ZIBO_OFF, the start line and, with ZIBO_DBG, the mesh counts.
    void prepare(Main& main) override;
    // Autotest, every physics step: the 10 s report and the forced end.
    void tick(Main& main) override;
    // Every frame: the frame-rate report, the plan's next shot, the results shot.
    void frame(Main& main, double delta) override;

    // Replaces the shots still to take (after `prepare`, which sets the level's plan).
    void set_plan(std::vector<PlannedShot> plan) {
        _plan = std::move(plan);
        _next = 0;
    }
    // The shots still to take, the next one first.
    [[nodiscard]] std::span<const PlannedShot> plan() const;
    // Names of the shots that fired so far (saved or not), in order.
    const std::vector<std::string>& taken() const { return _taken; }
    [[nodiscard]] bool results_shot_due() const { return _results_shot_due; }
    [[nodiscard]] bool results_shot_done() const { return _results_shot_done; }
    [[nodiscard]] bool forced_results() const { return _forced; }

    // A capture turned into the usual top-down row order.
    static void make_upright(Image& image, bool bottom_up);
    // Saves the screen as "shot_<name>.png" in the data folder and prints "shot <name>".
    [[nodiscard]] bool _save_shot(std::string_view name);

private:
    void _fps_report(const Main& main, double delta);
    void _shots_tick(const Main& main);
    void _results_shot(const Main& main, double delta);
    void _force_results(Main& main);
    void _debug_meshes(Main& main) const;

    TestSwitchesDeps _deps;
    std::vector<PlannedShot> _plan;
    size_t _next = 0;
    std::vector<std::string> _taken;
    std::string _line;  // the report's buffer, reused
    bool _shots = false;
    double _last_report = 0.0;
    bool _forced = false;
    double _fps_t = 0.0;
    int _fps_frames = 0;
    bool _results_shot_due = false;
    bool _results_shot_done = false;
    double _results_t = 0.0;
};
