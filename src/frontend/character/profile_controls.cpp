/*
 * Runs the character screen's input each frame: direct typing first, then either the on-screen
 * keyboard or browsing through the rows. Colour, skin and look changes stay in the screen's own
 * fields until _save_and_leave, while team and googly eyes are written to the profile at once.
 * Once _left is set, the screen takes no more input.
 */
#include "frontend/character/profile_screen.h"

#include <algorithm>
#include <array>

#include "engine/core/os.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "kit/look.h"
#include "round/racer/racer.h"
#include "round/racer/racer_visual.h"
#include "round/services/sound_sink.h"
#include "round/services/touch.h"
#include "round/show/roster_tables.h"
#include "round/show/show.h"

namespace {

constexpr std::array<std::string_view, 5> VOICE_EVENTS = {"start", "win", "hit", "push", "fall"};

// The sum is made in long long, so stepping cannot overflow before it is wrapped.
int step_wrap(int v, int dir, int n) { return wrap_index(static_cast<long long>(v) + dir, n); }

}  // namespace

bool ProfileScreen::_pressed(std::string_view action) const {
    // An action missing from the input map counts as not pressed.
    return _svc.input.has_action(action) && _svc.input.is_just_pressed(action);
}

KeyPlatform ProfileScreen::_platform() const {
    return Keys::platform(_svc.os, _svc.input, _touch() && _touch()->enabled);
}

void ProfileScreen::process(double delta) {
    if (!_built) return;
    _animate(delta);
    // A negative or non-finite delta counts as no time, which keeps _blink a finite number within
    // its period.
    const double dt = std::isfinite(delta) && delta > 0.0 ? delta : 0.0;
    _blink = std::fmod(_blink + dt, NameKeyboard::BLINK);
    // While the shots run, input is not read; only the blinking name is kept up to date.
    if (_shots.running()) {
        _shots.advance(dt);
        if (_editing) _refresh();
        return;
    }
    if (_left) return;
    if (_editing) _refresh();
    _typing();
    // A frame that typed something skips the controls, so a letter key that is also bound to an
    // action does not trigger both.
    if (_typed) {
        _typed = false;
        return;
    }
    if (_editing) {
        NameKeyboard::Presses p;
        p.left = _pressed("move_left");
        p.right = _pressed("move_right");
        p.fwd = _pressed("move_fwd");
        p.back = _pressed("move_back");
        p.jump = _pressed("jump");
        p.dive = _pressed("dive");
        p.restart = _pressed("restart");
        p.menu = _pressed("menu");
        if (_kb.handle(p, _name) == NameKeyboard::Outcome::CONFIRMED) {
            _editing = false;
            // Confirming moves the selection from the name to the row below it, if there is one.
            _sel = std::min(1, static_cast<int>(_rows.size()) - 1);
        }
        _refresh();
        return;
    }
    _browse();
}

void ProfileScreen::_typing() {
    // Desktop systems type straight into the name; consoles and phones use the keys alone.
    if (!_svc.os.is_desktop() || _row() != ProfileRow::NAME) return;
    for (const KeyEvent& e : _svc.input.key_events()) {
        // Key repeats are dropped, so a held key types a single letter.
        if (!e.pressed || e.repeat) continue;
        if (e.key == Key::BACKSPACE) {
            _typed = true;
            // Opening comes before the edit because it puts the cursor at the end; Backspace then
            // removes the last character.
            if (!_editing) _open_keyboard();
            _kb._delete(_name);
            continue;
        }
        const auto code = static_cast<uint32_t>(e.key);
        if (code < 32 || code >= 127) continue;
        char c = static_cast<char>(code);
        // The keyboard's character set has capitals only, so "a" must become "A" before the check.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!NameKeyboard::is_name_char(c)) continue;
        // Set even if the name is full and the insert fails, so the key press is still used up.
        _typed = true;
        if (!_editing) _open_keyboard();
        (void)_kb._insert(_name, c);
    }
    if (_typed) _refresh();
}

void ProfileScreen::_open_keyboard() {
    _editing = true;
    _name.cursor = _name.chars.size();
    _play("select");
}

void ProfileScreen::_browse() {
    const int n = static_cast<int>(_rows.size());
    // Without rows the modulo below would divide by zero.
    if (n == 0) return;
    const bool left = _pressed("move_left");
    const bool right = _pressed("move_right");
    // Right wins if both directions are pressed; without either, the value is not used.
    const int dir = right ? 1 : -1;
    const ProfileRow row = _row();
    if (_pressed("move_back")) {
        _sel = (_sel + 1) % n;
        _play("tick");
    } else if (_pressed("move_fwd")) {
        // Adding n first keeps the result from going negative: from row 0 of 15 this gives 14.
        _sel = (_sel - 1 + n) % n;
        _play("tick");
    } else if ((left || right) && row != ProfileRow::NAME && row != ProfileRow::DONE && row != ProfileRow::EYES) {
        _step_value(dir);
    } else if (row == ProfileRow::EYES && (left || right || _pressed("jump"))) {
        _flip_googly();
    } else if (_pressed("jump") || _pressed("restart")) {
        _activate();
        return;
    } else if (_pressed("menu")) {
        _save_and_leave();
        return;
    } else if (_pressed("quit")) {
        _quit();
        return;
    } else {
        return;
    }
    // Reached only by the branches that moved the selection or changed a value; the others have
    // returned.
    _refresh();
}

void ProfileScreen::_step_value(int dir) {
    const ProfileRow row = _row();
    if (row == ProfileRow::COLOR) {
        _color_idx = step_wrap(_color_idx, dir, COLOR_COUNT);
        // The second argument rises with the index, so index 5 plays with 1.2.
        _play("pop", 1.0f + 0.04f * static_cast<float>(_color_idx));
        _make_jelly();
    } else if (row == ProfileRow::SKIN) {
        _skin_idx = step_wrap(_skin_idx, dir, SKIN_COUNT);
        _play("pop", 1.0f + 0.04f * static_cast<float>(_skin_idx));
        _make_jelly();
    } else if (const auto key = ProfileRows::look_key(row)) {
        const int size = Look::sizes()[static_cast<size_t>(*key)];
        const int v = step_wrap(_look.get(*key), dir, size);
        // Locked values can be chosen and seen here; the level is checked only on saving.
        _look.set(*key, v);
        if (*key == LookKey::V) {
            // A new voice is heard with a random event; without a random source it is "start".
            const size_t pick = _svc.rng ? static_cast<size_t>(_svc.rng->randi_range(0, 4)) : 0;
            if (_svc.sound) _svc.sound->voice(v, VOICE_EVENTS[std::min<size_t>(pick, 4)], 0.0f, 1.0f, true);
        } else {
            _play("pop", 1.0f + 0.05f * static_cast<float>(v));
        }
        _make_jelly();
    } else if (row == ProfileRow::TEAM) {
        Profile& p = _svc.show.profile();
        p.my_team = step_wrap(p.my_team, dir, TEAM_PREF_COUNT);
        _play("pop");
    }
}

void ProfileScreen::_flip_googly() {
    Profile& p = _svc.show.profile();
    p.googly_eyes = !p.googly_eyes;
    _play("pop");
    if (Racer* r = _jelly.get()) {
        r->pose.scale = {1.3f, 0.75f, 1.3f};
        // The eyes are switched on the existing racer, without the rebuild that other changes
        // need.
        if (RacerVisual* v = RacerVisual::of(*r)) v->set_googly_eyes(p.googly_eyes);
    }
}

void ProfileScreen::_activate() {
    switch (_row()) {
        case ProfileRow::NAME:
            _open_keyboard();
            _refresh();
            return;
        case ProfileRow::COLOR:
            // Jump on the colour row steps forward like the right direction, but without its
            // sound.
            _color_idx = step_wrap(_color_idx, 1, COLOR_COUNT);
            _make_jelly();
            _refresh();
            return;
        case ProfileRow::DONE: _save_and_leave(); return;
        default: return;
    }
}

void ProfileScreen::_save_and_leave() {
    // Guards against saving and leaving a second time.
    if (_left) return;
    _left = true;
    Show& show = _svc.show;
    Profile& p = show.profile();
    const int level = show.my_level();
    LookDict keep = _look;
    for (int k = 0; k < LOOK_KEY_COUNT; ++k) {
        const auto key = static_cast<LookKey>(k);
        // A value still locked at this level goes back to the one in the saved look, key by key,
        // so the unlocked choices survive.
        if (!Look::unlocked(key, keep.get(key), level)) keep.set(key, p.my_look.get(key));
    }
    // save_profile is given only name, colour and skin, so the look has to be in the profile
    // before the call.
    p.my_look = keep;
    (void)show.save_profile(_name.text(), _color_idx, _skin_idx);
    _play("select");
    if (_svc.to_menu) {
        _svc.to_menu();
    } else {
        show.to_menu();
    }
}

void ProfileScreen::_quit() {
    // Quitting does not go through save_profile; the flag stops further input until the tree ends.
    _left = true;
    if (SceneTree* t = tree()) t->quit();
}
