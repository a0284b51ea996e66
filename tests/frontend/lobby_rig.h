#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/canvas_item.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/translator.h"
#include "frontend/lobby_screen.h"
#include "screen_rig.h"
#include "net/net_fixture.h"
#include "round/show/show.h"

// A lobby screen of one machine on the test network, shared by the lobby's test files.
namespace lobby_test {

using namespace net_test;

inline void keep(std::string_view line, void* user) { static_cast<std::vector<std::string>*>(user)->emplace_back(line); }

// A lobby screen of one machine on the test network, with a real show over its session.
struct Rig : screen_test::ScreenRig {
    explicit Rig(Lan& lan, std::vector<std::string> args = {}, std::string address = "")
        : ScreenRig("zibo_lobby", std::move(args)), machine(lan.add(std::move(address))),
          show(data, rng, clock, os, machine.net, router, PASS_THROUGH_TRANSLATOR) {
        zlog::set_sink(keep, &lines);
    }
    ~Rig() {
        close();
        zlog::set_sink(nullptr, nullptr);
    }
    LobbyScreen& open() {
        LobbyScreen::Services s{input, show, machine.net, os, PASS_THROUGH_TRANSLATOR, nullptr, [this](int fps) { this->fps = fps; }};
        s.touch_on = touch_on;
        s.pulse = pulser();
        lobby = tree.root().make_child<LobbyScreen>(std::move(s));
        return *lobby;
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
    Show show;
    LobbyScreen* lobby = nullptr;
    std::vector<std::string> lines;
    int fps = 0;
    bool touch_on = false;
};

}  // namespace lobby_test
