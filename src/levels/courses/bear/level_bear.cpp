/*
 * Runs the cycle of song, turn and watch, and sends back racers who move during the watch. The
 * physics step counts state_t down and switches state when it runs out; status texts, signal, lamp
 * colour and bear yaw are all derived from state. A catch acts on the racer here and is emitted as
 * an event, which _on_caught turns into sound and a toast. net_level and net_level_set carry the
 * state, the time left and the song length, since the notes are timed from both of the last two.
 */
#include "levels/courses/bear/level_bear.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/node3d.h"
#include "levels/courses/bear/bear_brain.h"
#include "round/brains/brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_events.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float YAW_RATE = 14.0f;
constexpr double WATCH_MIN = 2.0;
constexpr double WATCH_MAX = 3.4;
constexpr double LONG_SONG_ABOVE = 0.2;
constexpr double SONG_MIN = 2.4, SONG_MAX = 5.0;
constexpr double SHORT_MIN = 1.3, SHORT_MAX = 1.9;
// The scatter around a flag. SPAWN_CLEAR in the build file has to cover it: 3.0 and 1.0 here
// against 3.4 and 1.4 there.
constexpr float BACK_X = 3.0f, BACK_Z = 1.0f;
constexpr glm::vec4 GREEN{0.25f, 1.0f, 0.35f, 1.0f};
constexpr glm::vec4 YELLOW{1.0f, 0.85f, 0.15f, 1.0f};
constexpr glm::vec4 RED{1.0f, 0.2f, 0.15f, 1.0f};
constexpr int SEATS = 8;

}  // namespace

std::unique_ptr<LevelBase> make_level_bear() { return std::make_unique<LevelBear>(); }

std::unique_ptr<Brain> LevelBear::make_brain(Main& main, double skill) {
    return std::make_unique<BearBrain>(main, skill);
}

std::string LevelBear::status_text() const {
    if (state == SING) return tr("Ursul canta... ALEARGA!");
    if (state == TURN) return tr("Se intoarce...");
    return tr("STAI NEMISCAT!");
}

std::string LevelBear::center_text() const { return state == WATCH ? tr("STAI!") : std::string(); }

SignalState LevelBear::signal_state() const {
    if (state == SING) return SignalState::GO;
    if (state == TURN) return SignalState::WARN;
    return SignalState::STOP;
}

void LevelBear::_play(std::string_view name, float db, float pitch) const {
    if (Main* m = main()) m->services().sound->play(name, db, pitch);
}

void LevelBear::physics_process(double delta) { step_cycle(delta, main() && main()->running()); }

void LevelBear::step_cycle(double delta, bool running) {
    // Immunity runs out even while the round is not running, because this comes before the early
    // return. erase hands back the next iterator, so removing an entry does not break the loop.
    for (auto it = _immune.begin(); it != _immune.end();) {
        it->second -= delta;
        it = it->second <= 0.0 ? _immune.erase(it) : std::next(it);
    }
    if (!running) return;
    state_t -= delta;
    if (state == SING) {
        _play_due_note();
        if (state_t <= 0.0) {
            state = TURN;
            state_t = TURN_TIME;
        }
    } else if (state == TURN) {
        if (state_t <= 0.0) {
            state = WATCH;
            // The cycle draws from the context's generator, not from the member rng that lays out
            // the course. The full length is kept in _watch_total so that _watch can tell how long
            // the watch has lasted.
            state_t = context().rng->randf_range(WATCH_MIN, WATCH_MAX);
            _watch_total = state_t;
            _caught_any = false;
        }
    } else if (state_t <= 0.0) {
        start_song();
    } else {
        _watch();
    }
}

void LevelBear::start_song() {
    state = SING;
    _note = 0;
    Random& g = *context().rng;
    _sing_len = g.randf() > LONG_SONG_ABOVE ? g.randf_range(SONG_MIN, SONG_MAX) : g.randf_range(SHORT_MIN, SHORT_MAX);
    state_t = _sing_len;
}

void LevelBear::_play_due_note() {
    if (_note >= static_cast<int>(NOTES.size())) return;
    // Notes are spaced by eighths of the song and compared with the time left. In a song of 4.0,
    // note 2 is due at 4.0 * (1 - 2/8) = 3.0 left. One call plays at most one note, so after a
    // long step the late notes follow one per call.
    const double due = _sing_len * (1.0 - static_cast<double>(_note) / 8.0);
    // Repeated step subtraction leaves the time a hair above an exact due time.
    if (state_t > due + 1e-9) return;
    _play("chime", -2.0f, NOTES[static_cast<size_t>(_note)]);
    ++_note;
}

bool LevelBear::is_moving(const Racer& r) const {
    // The two horizontal axes count together: 1.2 on both gives about 1.70, which is over the 1.6
    // limit. Vertical speed has its own limit and counts upward as well as downward.
    return std::hypot(r.velocity.x, r.velocity.z) > MOVE_SPEED || std::abs(r.velocity.y) > FALL_SPEED;
}

void LevelBear::_watch() {
    // Time since the watch began; nobody is judged during the first 0.3, which leaves room to come
    // to a halt.
    if (_watch_total - state_t < GRACE || !main()) return;
    for (Racer* r : main()->racers()) {
        if (r->out || r->finished || _immune.contains(r) || !is_moving(*r)) continue;
        send_back(*r);
    }
}

void LevelBear::send_back(Racer& r) {
    Random& g = *context().rng;
    // The empty test has to come first, since size() - 1 would wrap around at zero. A negative
    // index is raised to 0 before the cast, otherwise it would become huge and clamp to the last
    // flag.
    const glm::vec3 spawn = checkpoints.empty()
                                ? glm::vec3(0.0f, 1.0f, -3.0f)
                                : checkpoints[std::clamp<size_t>(static_cast<size_t>(std::max(r.checkpoint_idx, 0)), 0,
                                                                 checkpoints.size() - 1)]
                                      .spawn;
    const float dx = static_cast<float>(g.randf_range(-BACK_X, BACK_X));
    const float dz = static_cast<float>(g.randf_range(-BACK_Z, BACK_Z));
    r.respawn_at(spawn + glm::vec3(dx, 0.0f, dz));
    if (r.brain) r.brain->reset_waypoint(r);
    // Keeps _watch from catching the same racer again for the next 1.5.
    _immune[&r] = IMMUNE_TIME;
    const bool own = main() && main()->player() == &r;
    if (own) {
        _play("uhoh", 0.0f);
        main()->toast(tr("Te-a vazut ursul! Inapoi la steag"));
    }
    // Read before the flag is set, because both the local growl and the emitted event depend on
    // it.
    const bool first = !_caught_any;
    if (first) _play("growl", -2.0f);
    _caught_any = true;
    // The racer is named so that its own client shows the toast; the flag keeps one growl a watch.
    net_emit({Value("caught"), Value(r.roster_idx), Value(first ? 1 : 0)});
}

void LevelBear::net_event(const Value::Array& args) {
    static const LevelEvents<LevelBear> EVENTS(
        ID, {{"caught",
              {{.min = 0.0, .max = SEATS - 1.0, .whole = true}, {.min = 0.0, .max = 1.0, .whole = true}},
              &LevelBear::_on_caught}});
    EVENTS.dispatch(*this, args);
}

void LevelBear::_on_caught(const EventValues& e) {
    // The growl is not tied to a racer; the toast below is only for the client whose own player
    // has the named roster index.
    if (e.whole(1) == 1) _play("growl", -2.0f);
    Main* m = main();
    if (!m || !m->player() || m->player()->roster_idx != e.whole(0)) return;
    _play("uhoh", 0.0f);
    m->toast(tr("Te-a vazut ursul! Inapoi la steag"));
}

Value LevelBear::net_level() const {
    return Value(Value::Array{Value(state), Value(state_t), Value(_sing_len)});
}

void LevelBear::net_level_set(const Value& values) {
    static constexpr EventArg LEVEL[] = {{.min = SING, .max = WATCH, .whole = true},
                                         {.min = -60.0, .max = 60.0},
                                         {.min = 0.0, .max = 60.0}};
    const auto n = level_events::numbers(values, LEVEL);
    // Values that do not pass the ranges above leave the whole state as it was.
    if (!n) return;
    const int s = static_cast<int>((*n)[0]);
    // The melody restarts only on entering the song. Resetting on each update would play the first
    // note again in the middle of it.
    if (s == SING && state != SING) _note = 0;
    state = s;
    state_t = (*n)[1];
    _sing_len = (*n)[2];
    if (state == SING) _play_due_note();
}

float LevelBear::target_yaw() const {
    if (state == SING) return PI;
    if (state == WATCH) return 0.0f;
    // Goes from PI to 0 as the turn runs down: 0.6 left gives PI, 0.3 gives PI/2 and 0 gives 0.
    // The clamp holds the ends when state_t lies outside the turn's length.
    return PI - PI * std::clamp(1.0f - static_cast<float>(state_t / TURN_TIME), 0.0f, 1.0f);
}

glm::vec4 LevelBear::lamp_color() const {
    if (state == SING) return GREEN;
    if (state == TURN) return YELLOW;
    return RED;
}

void LevelBear::process(double delta) {
    if (lamp_mat) lamp_mat->albedo = lamp_color();
    Node3D* b = bear.get();
    if (!b) return;
    glm::vec3 rot = b->rotation();
    // remainder gives the shorter way round, between -PI and PI. The step below covers a share of
    // it, about 0.23 at a delta of 1/60, and the cap at 1 prevents overshooting on a long frame.
    float diff = std::remainder(target_yaw() - rot.y, 2.0f * PI);
    rot.y += diff * std::min(1.0f, YAW_RATE * static_cast<float>(delta));
    b->set_rotation(rot);
}
