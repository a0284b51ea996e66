/*
 * Turns the state of the round into a display model once per frame and hands that model to an
 * optional view. setup() resets the model and fixes what the level offers; update() then refreshes
 * pills, panels, hearts, board and centre text, moves the camera and ends in tick(), which runs
 * the timers and syncs the view. After show_results() only tick() still runs, so the texts set
 * there stay.
 */
#include "round/hud/hud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/text_format.h"
#include "engine/ui/translator.h"
#include "kit/prop_catalogue.h"
#include "round/controller/round_controller.h"
#include "round/hud/hud_view.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/results/results_model.h"
#include "round/results/results_rules.h"
#include "round/results/results_show.h"
#include "round/services/keys.h"
#include "round/services/sound_sink.h"
#include "round/show/round_plan.h"

namespace {

constexpr std::string_view HINT_OFFLINE =
    "A = sari  B = plonjon  Y/R1 = impinge  X/L1 = ghemuit  Start = restart  Select = meniu";
constexpr std::string_view HINT_NETWORK = "A = sari  B = plonjon  Y/R1 = impinge  X/L1 = ghemuit  Select = iesi din joc";
constexpr double FPS_WINDOW = 0.5;
constexpr int HEART_SIZE = 32;

struct LampRow {
    SignalState state;
    glm::vec4 color;
    std::string_view word;
};

// SignalState::NONE has no row, so a lookup for it finds nothing and the caller's defaults stand.
constexpr std::array<LampRow, 3> LAMPS = {{
    {SignalState::GO, {0.2f, 0.9f, 0.3f, 1.0f}, "MERGI!"},
    {SignalState::WARN, {1.0f, 0.82f, 0.15f, 1.0f}, "ATENTIE!"},
    {SignalState::STOP, {1.0f, 0.22f, 0.2f, 1.0f}, "STAI!"},
}};
constexpr glm::vec4 LAMP_OFF{0.5f, 0.5f, 0.5f, 1.0f};

// Text and visibility change together: passing an empty string is how callers hide a line.
void set(HudText& t, std::string text) {
    t.text = std::move(text);
    t.visible = !t.text.empty();
}

// Rounds up so that a running countdown shows 0 only once time is up: 2.1 gives 3, 0.2 gives 1,
// and negative values give 0.
int seconds_up(double s) { return static_cast<int>(std::ceil(std::max(0.0, s))); }

}  // namespace

Hud::Hud(HudDeps deps) : _deps(std::move(deps)) {}

Hud::~Hud() = default;

// Draws the heart from the implicit curve (u² + v² - 1)³ - u²v³, which is negative inside the
// shape. Pixels well inside get the fill, a thin band around zero gets the outline, and the rest
// stays transparent from the zeroed buffer.
Image Hud::heart_image(glm::vec4 col, glm::vec4 outline) {
    Image img;
    img.width = HEART_SIZE;
    img.height = HEART_SIZE;
    img.rgba.assign(static_cast<size_t>(HEART_SIZE) * HEART_SIZE * 4, 0);
    auto put = [](uint8_t* p, glm::vec4 c) {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < HEART_SIZE; ++y) {
        for (int x = 0; x < HEART_SIZE; ++x) {
            // Samples pixel centres: x = 0 maps to about -1.26 and x = 31 to about 1.26. v is
            // flipped, because image rows run downwards while the curve points up.
            const float u = (x + 0.5f) / HEART_SIZE * 2.6f - 1.3f;
            const float v = 1.25f - (y + 0.5f) / HEART_SIZE * 2.6f;
            const float a = u * u + v * v - 1.0f;
            const float f = a * a * a - u * u * v * v * v;
            // Near the image centre u and v are almost 0, so f is about -1 and the pixel is
            // filled; in the top corners f is well above 0.06 and the pixel is left clear.
            if (f < -0.05f) {
                put(img.pixel(x, y), col);
            } else if (f < 0.06f) {
                put(img.pixel(x, y), outline);
            }
        }
    }
    return img;
}

// Clears what the last round left behind, so the same object can serve several rounds. The
// translator must be set before any text is built, since _legend() and the banner lines go through
// it.
void Hud::setup(Main& main) {
    _model = HudModel{};
    _board.reset();
    _toast_t = _out_t = 0.0;
    _last_count = -1;
    _beeps = 0;
    _hearts_made = false;
    _results = false;
    _camera.build(main);
    const RoundServices& svc = main.services();
    _tr = svc.translator;
    // An explicit platform wins over detection. Without an input service there is nothing to
    // detect from, and the key names fall back to those of a pad.
    if (_deps.platform) {
        _platform = *_deps.platform;
    } else {
        _platform = svc.input ? Keys::platform(*svc.os, *svc.input, _deps.touch) : KeyPlatform::PAD;
    }
    const std::string label = _deps.show ? _deps.show->round_label() : (svc.plan ? svc.plan->round_label() : "");
    std::string intro = label;
    // The line break is added only after a label, so a round without one does not start with an
    // empty line.
    if (main.q() > 0) intro += (intro.empty() ? "" : "\n") + trf(*_tr, "Se califica: %d", main.q());
    _model.intro.text = intro;
    if (main.level()) {
        _model.banner_title.text = _tr->t("MOD: ") + _tr->t(main.level()->title);
        _model.banner_goal.text = _tr->t(main.level()->goal);
        BoardHooks* hooks = main.level()->board_hooks();
        _model.lamp_offered = hooks != nullptr;  // the lamp shows only while the state is not empty
        // Decided once here: a level that has no objectives list at setup gets no panel later in
        // the round.
        _model.objectives_offered = hooks && hooks->objectives().has_value();
    }
    set(_model.hint, _legend(svc.net->active() ? HINT_NETWORK : HINT_OFFLINE));
    _model.hint_transparent = _deps.touch;
    if (_deps.touch && _deps.dx && _deps.dx() < _deps.touch_top_reserved + TOUCH_GAP) _model.layer_shift = TOUCH_SHIFT;
    if (svc.make_texture) {
        _heart_full = svc.make_texture(heart_image(HEART_FULL));
        _heart_empty = svc.make_texture(heart_image(HEART_EMPTY));
    }
    // Without fonts no view is built, yet the model is still filled in. The layer joins the
    // controller's tree while the view object stays here to be synced.
    if (_deps.fonts) {
        _view = std::make_unique<HudView>(*_deps.fonts, _heart_full, _heart_empty);
        main.add_child(_view->take_layer());
    }
}

// Translates first and puts in the key names second, so translated texts must keep the key
// placeholders that Keys::t looks for.
std::string Hud::_legend(std::string_view source) const { return Keys::t(_tr->t(source), _platform, *_tr); }

void Hud::toast(std::string_view text) {
    _model.toast.text = std::string(text);
    _toast_t = TOAST_TIME;
    _model.toast.visible = true;
}

// Stores the text for _center(), which shows it only while the local player's own racer is out; a
// negative duration counts as 0.
void Hud::center_text(std::string_view text, double seconds) {
    _out_text = std::string(text);
    _out_t = std::max(0.0, seconds);
}

void Hud::tick(double delta) {
    _toast_t = std::max(0.0, _toast_t - delta);
    _model.toast.visible = _toast_t > 0.0;
    _fps_time += delta;
    ++_fps_frames;
    // Averages over at least half a second to keep the figure steady: 31 frames in 0.51 s show as
    // 61. Until the first window closes the line reads 0.
    if (_fps_time >= FPS_WINDOW) {
        _fps = static_cast<int>(std::lround(_fps_frames / _fps_time));
        _fps_time = 0.0;
        _fps_frames = 0;
    }
    set(_model.frame_line, strf("FPS %d", _fps));
    if (_view) _view->sync(_model);
}

void Hud::update(Main& main, double delta) {
    if (_deps.unseen) return;
    // Once the results are up, the round texts and the follow camera must not be refreshed, or
    // they would overwrite what show_results() set.
    if (!_results) {
        _update_hud(main, delta);
        _camera.update(main, delta);
    }
    tick(delta);
}

bool Hud::_local_out(const Main& main) const { return main.player() && main.player()->is_player && main.player()->out; }

void Hud::_update_hud(Main& main, double delta) {
    const bool countdown = main.state() == Main::State::COUNTDOWN;
    _model.banner_title.visible = _model.banner_goal.visible = countdown || main.race_time() < BANNER_TIME;
    _panels(main);
    _update_hearts(main);
    _update_board(main, delta);
    _model.intro.visible = main.race_time() < INTRO_TIME && !_model.intro.text.empty();
    if (main.level() && main.level()->mode == LevelMode::RACE) {
        _race_pills(main);
    } else {
        _other_pills(main);
    }
    // Comes after the pills so that it replaces the rank they have just written.
    if (main.spectator()) set(_model.rank_pill, _tr->t("Spectator"));
    // Counted down before _center() reads it, so the text disappears in the frame its time runs
    // out.
    _out_t = std::max(0.0, _out_t - delta);
    _center(main);
}

void Hud::_race_pills(const Main& main) {
    const Racer* p = main.player();
    const int n = static_cast<int>(main.racers().size());
    const std::vector<Racer*> rank = main._ranking();
    set(_model.rank_pill, trf(*_tr, "Loc %d/%d", ResultsRules::place_of(rank, p), n));
    // The clock stays hidden during the countdown, when race time is negative, and freezes at the
    // finish time once the racer is done.
    if (main.race_time() >= 0.0 && p) {
        set(_model.time_pill, strf("%.1f s", p->finished ? static_cast<double>(p->finish_time) : main.race_time()));
    } else {
        set(_model.time_pill, "");
    }
    std::string status;
    const bool finished = p && p->finished;
    // The first finish starts a grace period, and its remaining seconds take priority over the
    // quota for a racer still running. If the first finish was 4 s ago, GRACE_AFTER_FIRST minus 4
    // is shown.
    if (main.first_finish_t() >= 0.0 && !finished) {
        const int left = seconds_up(Main::GRACE_AFTER_FIRST - (main.race_time() - main.first_finish_t()));
        status = trf(*_tr, "Grabeste-te! %d s", left);
    } else if (main.q() > 0) {
        status = trf(*_tr, "Calificati: %d/%d", static_cast<int>(main.finish_order().size()), main.q());
    } else if (!finished && main.level()) {
        status = main.level()->status_text();
    }
    set(_model.status_pill, std::move(status));
}

void Hud::_other_pills(const Main& main) {
    const int n = static_cast<int>(main.racers().size());
    LevelBase* level = main.level();
    const int in_play = static_cast<int>(main._alive().size());
    std::string rank = trf(*_tr, "In joc: %d/%d", in_play, n);
    BoardHooks* board = level ? level->board_hooks() : nullptr;
    // A rank text from the board hooks comes first, then the level's own alive count, then the
    // plain number still in play.
    const std::optional<std::string> own = board ? board->hud_rank() : std::nullopt;
    if (own) {
        rank = *own;
    } else if (SurvivalHooks* survival = level ? level->survival_hooks() : nullptr;
               survival && survival->offers_alive_count()) {
        rank = trf(*_tr, "Curati: %d/%d", survival->alive_count(), n);
    }
    set(_model.rank_pill, std::move(rank));
    const double round_time = level ? level->round_time : 0.0;
    set(_model.time_pill, main.race_time() >= 0.0 ? trf(*_tr, "Mai sunt %d s", seconds_up(round_time - main.race_time())) : "");
    std::string status = level ? level->status_text() : std::string();
    // The level's status text has priority; the quota fills the pill only when that text is empty
    // and a quota exists.
    if (status.empty() && main.q() > 0) status = trf(*_tr, "Se califica: %d", main.q());
    set(_model.status_pill, std::move(status));
}

// The cases run from strongest to weakest and each returns: countdown, spectator, own racer out,
// own racer finished, and last the start text or the level's text. The hints are rebuilt here
// because the followed racer can change from frame to frame.
void Hud::_center(Main& main) {
    // The racer the camera follows this frame names the hints.
    const Racer* followed = RoundCamera::target(main);
    const std::string followed_name = followed ? followed->racer_name : std::string();
    if (main.spectator()) {
        set(_model.hint, TextFormat::fill(_legend("Esti eliminat - privesti: %s     Select = iesi"), {followed_name}));
    }
    if (main.state() == Main::State::COUNTDOWN) {
        const int n = seconds_up(-main.race_time());
        // Beeps once per shown number, at 3, 2 and 1: at race time -2.4 the count is 3, and it
        // stays silent until the count becomes 2 at -2.0.
        if (n != _last_count && n <= 3 && n > 0) {
            ++_beeps;
            main.services().sound->play("beep", 0.0f, 1.0f);
        }
        _last_count = n;
        set(_model.center, n > 0 ? std::to_string(n) : std::string());
        return;
    }
    if (main.spectator()) {
        set(_model.center, "");
        return;
    }
    if (_local_out(main)) {
        set(_model.center, _out_t > 0.0 ? (_out_text.empty() ? _tr->t("ELIMINAT") : _out_text) : std::string());
        set(_model.hint, TextFormat::fill(_legend("Privesti: %s     Select = meniu"), {followed_name}));
        return;
    }
    const Racer* p = main.player();
    if (p && p->finished) {
        const auto& order = main.finish_order();
        // Place is the index plus one. A finished racer not in the order yet gets the end
        // position, one past the last recorded finisher.
        const int place = static_cast<int>(std::find(order.begin(), order.end(), p) - order.begin()) + 1;
        set(_model.center, trf(*_tr, "SOSIT #%d", place));
        return;
    }
    if (main.race_time() < START_TEXT_TIME) {
        set(_model.center, _tr->t("START!"));
    } else {
        set(_model.center, main.level() ? main.level()->center_text() : std::string());
    }
}

void Hud::_panels(const Main& main) {
    const bool running = main.state() == Main::State::RUNNING;
    BoardHooks* hooks = main.level() ? main.level()->board_hooks() : nullptr;
    if (_model.lamp_offered && hooks) {
        const SignalState state = hooks->signal_state();
        _model.lamp_visible = running && state != SignalState::NONE;
        // Reset before the lookup, so a state without a row shows the neutral colour and an empty,
        // hidden word.
        _model.lamp_color = LAMP_OFF;
        std::string word;
        for (const LampRow& row : LAMPS) {
            if (row.state == state) {
                _model.lamp_color = row.color;
                word = _tr->t(row.word);
            }
        }
        set(_model.lamp_word, std::move(word));
        _model.lamp_word.color = prop_kit::lightened(_model.lamp_color, 0.3f);
    }
    // The list is read again on each call, so ticked-off goals show at once; an empty list hides
    // the panel.
    if (_model.objectives_offered && hooks) {
        auto list = hooks->objectives();
        _model.objectives.clear();
        if (list) {
            for (auto& [text, done] : *list) _model.objectives.push_back({std::move(text), done});
        }
        _model.objectives_visible = running && !_model.objectives.empty();
    }
}

void Hud::_update_hearts(const Main& main) {
    const int lives = main.level() ? main.level()->lives : 0;
    const Racer* p = main.player();
    if (lives <= 0 || !p || !p->is_player) return;
    // The row is sized once, from the first lives value seen, and later calls only switch hearts
    // on or off.
    if (!_hearts_made) {
        _model.hearts.assign(static_cast<size_t>(lives), true);
        _hearts_made = true;
    }
    const int left = LiveBoard::lives_left(main, *p);
    // With 3 hearts and 2 lives left the row is full, full, empty; being out empties the whole
    // row.
    for (size_t i = 0; i < _model.hearts.size(); ++i) _model.hearts[i] = static_cast<int>(i) < left && !p->out;
    _model.hearts_visible = true;
}

void Hud::_update_board(const Main& main, double delta) {
    _model.board_made = true;
    _model.board_visible = main.state() == Main::State::RUNNING && !main.spectator();
    // The board advances only while shown, so its own timing stands still in the countdown and for
    // spectators.
    if (_model.board_visible) (void)_board.tick(main, _deps.show, delta, _model.board_lines);
}

// Raises the flag that stops the per-frame refresh, then clears the round texts through empty
// strings. The status pill is kept and carries the round label, and the camera goes to the podium
// once.
void Hud::show_results(const ResultsModel& results, glm::vec3 podium_pos) {
    _results = true;
    _model.intro.visible = false;
    set(_model.hint, "");
    set(_model.time_pill, "");
    set(_model.rank_pill, "");
    set(_model.status_pill, results.round_label);
    set(_model.center, "");
    _model.banner_title.visible = _model.banner_goal.visible = false;
    _model.board_visible = _model.hearts_visible = _model.lamp_visible = _model.objectives_visible = false;
    _camera.to_podium(podium_pos);
    if (_view) _view->show_results(results);
}
