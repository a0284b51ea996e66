/*
 * Runs the escape level around one shared state, `rooms`: the physics step moves the doors and
 * applies the rules while a round is running, and the frame step draws whatever `rooms` then
 * holds. The state travels to clients in two ways, as an array of numbers from net_level that
 * net_level_set reads back, and as events for an opened door or a started hint. Either may arrive
 * first, so both are applied in a way that never closes a door. Clients have no door steps of
 * their own in physics and animate the doors per frame instead.
 */
#include "levels/courses/escape/level_escape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/render/mesh_instance.h"
#include "levels/courses/escape/escape_brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_events.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

using R = EscapeRooms;

constexpr double FLASH_ON = 0.8;
constexpr double FLASH_STEP = 1.05;
// Three colour steps and a dark pause: 3 * 1.05 + 1.6 = 4.75 s for one showing of the code.
constexpr double FLASH_CYCLE = 3.0 * FLASH_STEP + 1.6;
constexpr double BLINK_RATE = 4.0;
constexpr double BLINK_ROW = 0.3;
constexpr double BLINK_LIT = 0.75;
constexpr float KEY_TURN = 0.05f;
constexpr float FAR = 1000.0f;

// The level array: 8 numbers (doors 0 to 2, carrier, key, code), then 4 (door 3, crate, hint),
// then 3 (lights).
constexpr EventArg FLAG{.min = 0.0, .max = 1.0};
// The order is the wire format: it must stay in step with net_level, which writes the numbers, and
// with the fixed indices in net_level_set. A carrier of -1 means nobody holds the key.
constexpr EventArg NET_RULES[LevelEscape::NET_COUNT] = {
    FLAG,
    FLAG,
    FLAG,
    {.min = -1.0, .max = 1e6, .whole = true},
    {.min = -FAR, .max = FAR},
    {.min = -FAR, .max = FAR},
    {.min = -FAR, .max = FAR},
    {.min = 0.0, .max = 3.0, .whole = true},
    FLAG,
    {.min = -FAR, .max = FAR},
    {.min = -FAR, .max = FAR},
    {.min = 0.0, .max = R::HINT_TIME},
    FLAG,
    FLAG,
    FLAG,
};
constexpr size_t FIRST_GROUP = 8;
constexpr size_t SECOND_GROUP = 12;

float flag(bool b) { return b ? 1.0f : 0.0f; }

}  // namespace

std::unique_ptr<LevelBase> make_level_escape() { return std::make_unique<LevelEscape>(); }

std::unique_ptr<Brain> LevelEscape::make_brain(Main& main, double skill) {
    return std::make_unique<EscapeBrain>(main, rooms, skill);
}

void LevelEscape::net_client() {
    LevelBase::net_client();
    _client = true;
}

void LevelEscape::_play(std::string_view name, float db, float pitch) const {
    if (Main* m = main()) m->services().sound->play(name, db, pitch);
}

bool LevelEscape::_dbg() const {
    Main* m = main();
    return m && m->services().os && m->services().os->env_set("ZIBO_DBG");
}

// The carrier is sent as a place in the racer list, so sender and receiver need the same list
// order. Nobody and a racer not in the list both give -1.
int LevelEscape::_racer_index(const Racer* r) const {
    Main* m = main();
    if (!m || !r) return -1;
    const auto& list = m->racers();
    const auto it = std::find(list.begin(), list.end(), r);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string LevelEscape::status_text() const {
    Main* m = main();
    const Racer* me = m ? m->player() : nullptr;
    if (!me) return {};
    switch (R::room_of(me->global_position().z)) {
        case 0: return rooms.door_open(0) ? std::string() : tr("Trei pe placi deodata deschid usa");
        case 1:
            if (rooms.door_open(1)) return {};
            if (rooms.switches) return tr("Butonul schimba si vecinii. Ca modelul de pe usa!");
            if (rooms.key_carrier.get() == me) return tr("Ai cheia! Du-o la usa!");
            return tr("Cheia e sus, pe raft: urca treptele!");
        case 2:
            if (rooms.simon && !rooms.door_open(2)) {
                return strf(tr("Tine minte culorile, apoi calca in ordine (%d/3)").c_str(), rooms.code_in);
            }
            if (rooms.door_open(2)) return {};
            return strf(tr("Calca pe culori in ordinea de pe perete (%d/3)").c_str(), rooms.code_in);
        case 3: return rooms.door_open(3) ? std::string() : tr("Impinge lada pe placa marcata");
        case 4: return tr("Placa galbena arata drumul bun 3 secunde!");
        default: return {};
    }
}

std::optional<std::vector<std::pair<std::string, bool>>> LevelEscape::objectives() const {
    Main* m = main();
    const Racer* me = m ? m->player() : nullptr;
    // An open door counts as 3/3 whatever code_in holds, since a door can open without the full
    // code.
    const int code = rooms.door_open(2) ? 3 : rooms.code_in;
    const char* code_text = rooms.simon ? "Culorile tinute minte (%d/3)" : "Codul de culori (%d/3)";
    return std::vector<std::pair<std::string, bool>>{
        {tr("Trei pe placi deodata"), rooms.door_open(0)},
        {tr(rooms.switches ? "Luminile ca modelul" : "Gasiti cheia, la usa"), rooms.door_open(1)},
        {strf(tr(code_text).c_str(), code), rooms.door_open(2)},
        {tr("Lada pe placa"), rooms.door_open(3)},
        {tr("Puntea cu dale false"), me && R::room_of(me->global_position().z) == 5},
    };
}

void LevelEscape::open(int i, const std::string& message) {
    // A second call for an open door ends here, so the sound, toast and event come once per door.
    if (i < 0 || i >= static_cast<int>(rooms.doors.size()) || rooms.doors[static_cast<size_t>(i)].open) return;
    rooms.doors[static_cast<size_t>(i)].open = true;
    _play("door", 0.0f);
    if (Main* m = main()) {
        m->toast(message);
        if (_dbg()) zlog::console(strf("USA %d t=%.1f %s", i, m->race_time(), message.c_str()));
    }
    // Past door 1 the key has no use left: hidden and dropped the same way on every peer.
    if (i == 1) {
        rooms.key_carrier = nullptr;
        rooms.key_shown = false;
    }
    net_emit({Value("open"), Value(i)});
}

void LevelEscape::press_switch(int i) {
    rooms.toggle(i);
    // The pitch rises with the switch: 1.0, 1.12 and 1.24.
    _play("tock", -2.0f, 1.0f + 0.12f * static_cast<float>(i));
}

void LevelEscape::net_event(const Value::Array& args) {
    // The table is built on the first call and then reused. The 0 to 3 whole-number rule of "open"
    // is what _on_open relies on when it indexes the doors without a check of its own.
    static const LevelEvents<LevelEscape> EVENTS(
        ID, {{"open", {{.min = 0.0, .max = 3.0, .whole = true}}, &LevelEscape::_on_open},
             {"hint", {}, &LevelEscape::_on_hint}});
    EVENTS.dispatch(*this, args);
}

void LevelEscape::_on_open(const EventValues& e) {
    R::Door& d = rooms.doors[static_cast<size_t>(e.whole(0))];
    // The level array may have opened this door already; then the sound is left out.
    if (!d.open) _play("door", -2.0f);
    d.open = true;
    if (e.whole(0) == 1) {
        rooms.key_carrier = nullptr;
        rooms.key_shown = false;
    }
}

void LevelEscape::_on_hint(const EventValues& /*e*/) { rooms.hint_t = R::HINT_TIME; }

Value LevelEscape::net_level() const {
    const glm::vec3 k = rooms.key_pos;
    // The crate's y is not sent, because _set_crate puts it on the floor anyway.
    return Value(Value::Floats{flag(rooms.doors[0].open), flag(rooms.doors[1].open), flag(rooms.doors[2].open),
                               static_cast<float>(_racer_index(rooms.key_carrier.get())), k.x, k.y, k.z,
                               static_cast<float>(rooms.code_in), flag(rooms.doors[3].open), rooms.crate.x,
                               rooms.crate.z, static_cast<float>(rooms.hint_t), flag(rooms.sw_state[0]),
                               flag(rooms.sw_state[1]), flag(rooms.sw_state[2])});
}

void LevelEscape::net_level_set(const Value& values) {
    const std::span<const EventArg> rules(NET_RULES);
    const Value::Floats* f = values.as_floats();
    const Value::Array* a = values.as_array();
    const size_t count = f ? f->size() : (a ? a->size() : 0);
    // Only whole groups are read: 13 numbers count as 12, and the lights wait for all 15. Fewer
    // than 8 still asks for the first group.
    const size_t groups = count >= rules.size() ? rules.size() : (count >= SECOND_GROUP ? SECOND_GROUP : FIRST_GROUP);
    const auto n = level_events::numbers(values, rules.first(groups));
    if (!n) return;
    // A door only ever opens: a late or stale array never closes one.
    for (size_t i = 0; i < 3; ++i) rooms.doors[i].open = rooms.doors[i].open || (*n)[i] > 0.5;
    Main* m = main();
    const int carrier = static_cast<int>((*n)[3]);
    // An index outside the local list is read as no carrier rather than used.
    const bool in_list = m && carrier >= 0 && carrier < static_cast<int>(m->racers().size());
    rooms.key_carrier = in_list ? m->racers()[static_cast<size_t>(carrier)] : nullptr;
    // With a carrier the sent position is ignored, because show() places the key above that racer
    // in each frame.
    if (!rooms.key_carrier.get()) {
        rooms.key_pos = {static_cast<float>((*n)[4]), static_cast<float>((*n)[5]), static_cast<float>((*n)[6])};
    }
    rooms.key_shown = !rooms.doors[1].open && !rooms.switches;
    // An open door 1 outranks the carrier in the array, as it does in open().
    if (rooms.doors[1].open) rooms.key_carrier = nullptr;
    rooms.code_in = static_cast<int>((*n)[7]);
    if (groups < SECOND_GROUP) return;
    rooms.doors[3].open = rooms.doors[3].open || (*n)[8] > 0.5;
    _set_crate({static_cast<float>((*n)[9]), 0.0f, static_cast<float>((*n)[10])});
    // Keeping the larger value stops a late array from cutting a hint short: with 3.0 s left here
    // and 2.8 sent, 3.0 stays.
    rooms.hint_t = std::max(rooms.hint_t, (*n)[11]);
    if (groups < rules.size()) return;
    for (size_t i = 0; i < 3; ++i) rooms.sw_state[i] = (*n)[12 + i] > 0.5;
}

void LevelEscape::physics_process(double delta) {
    // The host counts the hint down in its steps, so the rules and the bots read the same clock at
    // any frame rate; clients count it every frame.
    rooms.hint_t = std::max(0.0, rooms.hint_t - delta);
    Main* m = main();
    if (!m || !m->running()) return;
    animate_doors(delta);
    step_rules(delta);
}

void LevelEscape::animate_doors(double delta) {
    for (R::Door& d : rooms.doors) {
        const float target = d.open ? R::DOOR_DEPTH : 0.0f;
        const float step = R::DOOR_SPEED * static_cast<float>(delta);
        const float was = d.down;
        // Moves by one step and stops exactly at the target. Sinking 3.2 m at 4 m/s takes 0.8 s.
        d.down = d.down < target ? std::min(target, d.down + step) : std::max(target, d.down - step);
        // A door at rest is left alone, so its body is not placed again.
        if (d.down == was) continue;
        if (Node3D* n = d.node.get()) {
            glm::vec3 p = n->position();
            p.y = -d.down;
            n->set_position(p);
        }
    }
}

void LevelEscape::process(double delta) {
    Main* m = main();
    if (_client && m && m->running()) animate_doors(delta);
    show(delta);
}

void LevelEscape::show(double delta) {
    if (_client) rooms.hint_t = std::max(0.0, rooms.hint_t - delta);
    for (auto& [ref, row] : _safe_meshes) {
        MeshInstance* mesh = ref.get();
        if (!mesh) continue;
        // The hint blinks 4 times a second and is lit for 0.75 of each blink. As hint_t counts
        // down, each row reaches the same phase 0.3 / 4 = 0.075 s after the row before it, so the
        // light runs from the near end of the bridge to the far end.
        const double phase = BLINK_RATE * rooms.hint_t + BLINK_ROW * row;
        const bool lit = rooms.hint_t > 0.0 && phase - std::floor(phase) < BLINK_LIT;
        mesh->set_material(lit ? _lit_path : _floor2_mat);
    }
    if (Node3D* key = key_node.get()) {
        key->set_visible(rooms.key_shown);
        if (const Racer* c = rooms.key_carrier.get()) {
            // The carried key's place is written back into `rooms`, so net_level sends the place
            // that is shown.
            rooms.key_pos = c->global_position() + glm::vec3(0.0f, R::KEY_FLOAT, 0.0f);
            glm::vec3 rot = key->rotation();
            rot.y += KEY_TURN;
            key->set_rotation(rot);
        }
        key->set_position(rooms.key_pos);
    }
    _show_lamps();
    _flash();
}

void LevelEscape::_show_lamps() {
    for (size_t i = 0; i < 3; ++i) {
        if (MeshInstance* l = _code_lamps[i].get()) {
            // A count of 2 lights lamps 0 and 1; an open door lights all three.
            l->set_material(rooms.code_in > static_cast<int>(i) || rooms.doors[2].open ? _code_on : _code_off);
        }
        // Only the switch worlds fill _sw_lamps, so in the key worlds these refs are empty and
        // skipped.
        if (MeshInstance* l = _sw_lamps[i].get()) {
            l->set_material(rooms.sw_state[i] || rooms.doors[1].open ? _lamp_on : _lamp_off);
        }
    }
}

void LevelEscape::_flash() {
    // _flash_mat exists only where _room2 built the flashing panel.
    if (!rooms.simon || !_flash_mat) return;
    Main* m = main();
    const double now = m && m->services().clock ? static_cast<double>(m->services().clock->now_ms()) / 1000.0 : 0.0;
    const double t = std::fmod(now, FLASH_CYCLE);
    const int k = static_cast<int>(t / FLASH_STEP);
    // The pause gives k = 3 or 4, so `lit` must test k < 3 before code[k] is read below. At t =
    // 2.5, k is 2 and 0.4 s of its step have passed, so the third colour shows; at t = 4.0, k is 3
    // and the panel is dark.
    const bool lit = k < 3 && std::fmod(t, FLASH_STEP) < FLASH_ON && !rooms.doors[2].open;
    const glm::vec4 off{0.22f, 0.22f, 0.28f, 1.0f};
    _flash_mat->albedo = lit ? R::CODE_COLS[static_cast<size_t>(rooms.code[static_cast<size_t>(k)])] : off;
    for (size_t i = 0; i < 3; ++i) {
        // The white mark tells the place in the order, which matters when the first and third
        // colours are the same.
        if (_mark_mats[i]) _mark_mats[i]->albedo = lit && static_cast<int>(i) == k ? glm::vec4(1.0f) : off;
    }
}
