#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/os.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/files/data_dir.h"
#include "engine/input/input.h"
#include "round/show/show_router.h"

// What every screen test stands on: a data folder of its own, the switches, a seeded generator, a
// virtual clock, the router a show reports to, input and a scene tree. Header-only, since the test
// binaries take only *_test.cpp.
namespace screen_test {

struct Router final : ShowRouter {
    int rounds = 0;
    int menus = 0;
    void to_round() override { ++rounds; }
    void to_menu() override { ++menus; }
};

struct ScreenRig {
    // `folder` empty: one of its own, removed afterwards; given: the caller's, left as it is.
    ScreenRig(std::string_view stem, std::vector<std::string> args, std::filesystem::path folder = {},
              std::string os_name = "Linux", uint64_t seed = 5)
        : own_dir(folder.empty()), dir(own_dir ? own_folder(stem) : std::move(folder)),
          data(dir.string()), os(std::move(args), {}, std::move(os_name)), rng(seed) {}
    ~ScreenRig() {
        close();
        if (own_dir) std::filesystem::remove_all(dir);
    }
    ScreenRig(const ScreenRig&) = delete;
    ScreenRig& operator=(const ScreenRig&) = delete;

    // Takes every screen off the tree, the last opened first. A rig that holds a show calls it
    // first thing, since the screens hold on to the show.
    void close() {
        while (tree.root().child_count() > 0) (void)tree.root().remove_child(tree.root().child(tree.root().child_count() - 1));
    }
    void frame(double dt = 1.0 / 60.0) {
        tree.frame_update(dt);
        tree.end_frame();
        if (clock_follows) clock.advance(dt);
        input.begin_frame();
    }
    void tap(std::string_view action) {
        input.press(action);
        frame();
        input.release(action);
        frame();
    }
    // As the touch layer does: the action is pressed for the next frame, and kept in `pulses`.
    std::function<void(std::string_view)> pulser() {
        return [this](std::string_view action) {
            pulses.emplace_back(action);
            input.press(action);
        };
    }

    bool own_dir;
    std::filesystem::path dir;
    DataDir data;
    Os os;
    Random rng;
    VirtualClock clock;
    Router router;
    Input input;
    SceneTree tree;
    bool clock_follows = false;  // the clock moves on with every frame
    std::vector<std::string> pulses;

private:
    std::filesystem::path own_folder(std::string_view stem) const {
        return std::filesystem::temp_directory_path() /
               (std::string(stem) + "_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    }
};

}  // namespace screen_test
