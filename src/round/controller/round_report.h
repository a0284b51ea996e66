#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/renderer.h"

class Main;
class Node;
class Racer;

// What the app measures of a frame: the renderer's counters and the
// milliseconds spent per frame in frame work and in physics.
struct FrameFigures {
    FrameCounters counters;
    double frame_ms = 0.0;
    double physics_ms = 0.0;
};

// The round's fixed console lines of the test and measurement tooling, formatted from plain facts.
class RoundReport {
public:
    struct StartFacts {
        std::string_view level_id;
        std::string_view round_label;
        int racers = 0;
        bool autotest = false;
        std::string_view driver;
        std::string_view net;  // "host", "client" or "-"
    };

    struct FpsFacts {
        int fps = 0;
        double race_time = 0.0;
        FrameFigures frame;
    };

    // Every mesh-like node below the controller, for the diagnostic lines.
    struct MeshCensus {
        int visible_meshes = 0;  // mesh nodes whose own visibility is on
        int64_t decor_vtx = 0;   // index count of every "decor" mesh
        std::map<std::string, int> cats;
    };

    [[nodiscard]] static std::string start_line(const StartFacts& f);
    [[nodiscard]] static std::string_view net_role(const Main& main);
    // "t=%.0f  " then one part per racer joined by " | "; written into `out` so its buffer is reused.
    static void autotest_line(std::span<Racer* const> racers, bool race, double race_time, bool debug,
                              std::string& out);
    [[nodiscard]] static std::string fps_line(const FpsFacts& f);
    [[nodiscard]] static MeshCensus mesh_census(Node& root);
    [[nodiscard]] static std::string meshes_line(std::string_view level_id, const MeshCensus& c);
    [[nodiscard]] static std::string mesh_cats_line(const MeshCensus& c);
    // "RacerVisual" -> "racer_visual": class names follow their file names.
    [[nodiscard]] static std::string file_base_of(std::string_view class_name);
};
