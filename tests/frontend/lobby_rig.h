#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/files/data_dir.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_item.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/translator.h"
#include "frontend/lobby_screen.h"
#include "net/net_fixture.h"
#include "round/show/show.h"
#include "round/show/show_router.h"

// A lobby screen of one machine on the test network, shared by the lobby's test files.
namespace lobby_test {

using namespace net_test;

struct Router final : ShowRouter {
    int rounds = 0;
    int menus = 0;
    void to_round() override { ++rounds; }
    void to_menu() override { ++menus; }
};

inline void keep(std::string_view line, void* user) { static_cast<std::vector<std::string>*>(user)->emplace_back(line); }

// A lobby screen of one machine on the test network, with a real show over its session.
struct Rig {
    explicit Rig(Lan& lan, std::vector<std::string> args = {}, std::string address = "")
        : machine(lan.add(std::move(address))), dir(std::filesystem::temp_directory_path() / ("zibo_lobby_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)))),
          data(dir.string()), os(std::move(args), {}),
          show(data, rng, clock, os, machine.net, router, PASS_THROUGH_TRANSLATOR) {
        zlog::set_sink(keep, &lines);
    }
    ~Rig() {
        zlog::set_sink(nullptr, nullptr);
        std::filesystem::remove_all(dir);
    }
    LobbyScreen& open() {
        LobbyScreen::Services s{input, show, machine.net, os, PASS_THROUGH_TRANSLATOR, nullptr, [this](int fps) { this->fps = fps; }};
        s.touch_on = touch_on;
        // As the touch layer does: the action is pressed for the next frame.
        s.pulse = [this](std::string_view action) {
            pulses.emplace_back(action);
            input.press(action);
        };
        lobby = tree.root().make_child<LobbyScreen>(std::move(s));
        return *lobby;
    }
    void frame() {
        tree.frame_update(1.0 / 60.0);
        tree.end_frame();
        input.begin_frame();
    }
    void tap(std::string_view action) {
        input.press(action);
        frame();
        input.release(action);
        frame();
    }
    // A tap on the canvas, then the frames in which its pulses are seen and let go.
    void touch(glm::vec2 p) {
        const size_t before = pulses.size();
        lobby->tapped(p);
        frame();
        for (size_t i = before; i < pulses.size(); ++i) input.release(pulses[i]);
        frame();
    }
    void touch(const CanvasItem* item) {
        const CanvasRect r = item->global_rect();
        touch(r.pos + r.size * 0.5f);
    }
    bool printed(std::string_view prefix) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    Machine& machine;
    std::filesystem::path dir;
    DataDir data;
    Os os;
    Random rng{5};
    VirtualClock clock;
    Router router;
    Show show;
    Input input;
    SceneTree tree;
    LobbyScreen* lobby = nullptr;
    std::vector<std::string> lines;
    int fps = 0;
    bool touch_on = false;
    std::vector<std::string> pulses;
};

}  // namespace lobby_test
