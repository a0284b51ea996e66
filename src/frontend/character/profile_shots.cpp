/*
 * Turns a picture switch into a queue of timed steps that set the character screen up, save
 * pictures of it and then quit the program. _screenshot_switches only fills _shots; the steps work
 * on the live fields and preview, mostly as change, wait, shot, with the waits giving the screen
 * time to settle. While the sequence runs, _on_tapped ignores new taps.
 */
#include "frontend/character/profile_screen.h"

#include <array>
#include <numbers>
#include <string>

#include "engine/core/scene_tree.h"
#include "round/racer/dino_suit.h"
#include "round/racer/racer.h"
#include "round/show/roster_tables.h"
#include "switches/game_switches.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr std::string_view SAMPLE_NAME = "ZIBOL";

// The sample looks of "--lookshot", values of h, w, ear, eye, gl, body, legs, cc; the voice
// keeps its default.
constexpr std::array<std::array<int, 8>, 5> SAMPLE_LOOKS = {{
    {4, 0, 3, 1, 2, 2, 1, 0},
    {0, 4, 2, 3, 1, 4, 0, 0},
    {2, 2, 1, 4, 4, 5, 2, 1},
    {3, 3, 0, 2, 3, 1, 3, 4},
    {1, 1, 4, 0, 0, 3, 1, 6},
}};

}  // namespace

void ProfileScreen::_shot(std::string_view name) {
    if (_svc.save_shot) (void)_svc.save_shot(name);
}

void ProfileScreen::_preview_pose(float yaw) {
    if (Racer* r = _jelly.get()) r->pose.yaw = yaw;
}

// At most one mode is taken, in the order of the tests, so kbshot wins if several switches are
// set.
void ProfileScreen::_screenshot_switches() {
    const GameSwitches& sw = GameSwitches::of(_svc.os);
    ShotSequence& s = _shots;
    if (sw.kbshot) {
        s.then([this] {
            _editing = true;
            // With the cursor at the end, the sample goes in after any name already there.
            _name.cursor = _name.chars.size();
            for (char c : SAMPLE_NAME) (void)_kb._insert(_name, c);
            _refresh();
        });
        s.wait(0.6);
        s.then([this] { _shot("tastatura"); });
    } else if (sw.fxshots) {
        for (int k = 1; k <= 4; ++k) {
            // k is captured by value because the loop variable may be gone when the step runs.
            s.then([this, k] {
                if (Racer* r = _jelly.get()) r->fx = k;
            });
            s.wait(0.45);
            s.then([this, k] { _shot("fx" + std::to_string(k)); });
            s.then([this] {
                if (Racer* r = _jelly.get()) r->fx = Racer::FX_NONE;
            });
            s.wait(0.3);
        }
    } else if (sw.lookshot) {
        for (int k = 0; k < static_cast<int>(SAMPLE_LOOKS.size()); ++k) {
            s.then([this, k] {
                _editing = false;
                _sel = std::min(4, static_cast<int>(_rows.size()) - 1);
                const auto& v = SAMPLE_LOOKS[static_cast<size_t>(k)];
                // The column number is cast to LookKey, so the sample columns must keep that
                // enum's order.
                for (int i = 0; i < 8; ++i) _look.set(static_cast<LookKey>(i), v[static_cast<size_t>(i)]);
                _make_jelly();
                // A new racer starts stretched; full size at once keeps the easing out of the
                // picture.
                if (Racer* r = _jelly.get()) r->pose.scale = glm::vec3(1.0f);
                _preview_pose(0.9f * PI);
                _refresh();
            });
            s.wait(0.5);
            s.then([this, k] {
                // Set again right before the shot, as _animate would turn the preview by 0.9 * 0.5
                // = 0.45 radians during the wait.
                _preview_pose(0.9f * PI);
                _shot("look" + std::to_string(k));
            });
        }
    } else if (sw.dinoshot) {
        s.then([this] {
            if (Racer* r = _jelly.get()) (void)DinoSuit::dress(*r, {0.35f, 0.75f, 0.3f, 1.0f});
        });
        const std::array<float, 3> yaws = {PI, 0.75f * PI, 0.25f * PI};
        for (int k = 0; k < 3; ++k) {
            const float yaw = yaws[static_cast<size_t>(k)];
            s.then([this, yaw] {
                if (Racer* r = _jelly.get()) r->pose.scale = glm::vec3(1.0f);
                _preview_pose(yaw);
            });
            s.wait(0.3);
            s.then([this, yaw] { _preview_pose(yaw); });
            s.wait(0.05);
            s.then([this, k] { _shot("dino" + std::to_string(k)); });
        }
    } else if (sw.skinshots) {
        for (int k = 0; k < SKIN_COUNT; ++k) {
            s.then([this, k] {
                _skin_idx = k;
                _make_jelly();
                if (Racer* r = _jelly.get()) r->pose.scale = glm::vec3(1.0f);
                _refresh();
            });
            s.wait(0.3);
            s.then([this] { _preview_pose(0.8f * PI); });
            s.wait(0.05);
            s.then([this, k] { _shot("skin" + std::to_string(k)); });
        }
    } else if (sw.profileshot) {
        s.wait(0.6);
        s.then([this] { _shot("profil"); });
    } else {
        // Without a switch nothing is queued, not even the quit below.
        return;
    }
    s.then([this] {
        // Marks the screen as left so that the touch handlers ignore input, and quits without
        // going through _save_and_leave.
        _left = true;
        if (SceneTree* t = tree()) t->quit();
    });
}
