// The bubble screen's level ends, score posts and test switches.
#include <algorithm>

#include "bubble/bubble.h"
#include "bubble/bubble_hud.h"
#include "bubble/bubble_menus.h"
#include "bubble/bubble_save.h"
#include "bubble/bubble_scene.h"
#include "bubble/top_board.h"
#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/core/scene_tree.h"
#include "engine/files/data_dir.h"
#include "engine/ui/label.h"
#include "engine/render/mesh_instance.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/panel.h"
#include "switches/game_switches.h"

namespace {

// Also marks a player who has not chosen a name yet: while the name equals it, _show_results asks
// for one and _rank drops the server's answer.
constexpr std::string_view DEFAULT_NAME = "TU";

}  // namespace

// The steps depend on each other: the XP comes first because the results list a new level, and the
// panel is shown before the score is posted because _rank writes the answer into the HUD's rank
// label.
void Bubble::level_ended(const LevelEnd& end) {
    int new_level = 0;
    // Only a person's win outside the picture tests earns XP. Otherwise new_level stays 0 and the
    // results leave its line out.
    if (end.won && !_bot && !_picture_test() && _svc.profile) new_level = _svc.profile->add_xp(end.xp);
    const bool daily = _game->mode == BubbleMode::DAILY;
    // A picture test never reaches record, so it leaves the save file alone, while the test
    // player's games are recorded. A failed write is just logged and the results still appear.
    if (!_picture_test() &&
        !BubbleSave::record(_svc.data.path(BubbleSave::FILE), daily, _day_id, _game->score, _game->level)) {
        zlog::debug("bule", "the save file was not written");
    }
    _show_results(end, new_level);
    _post_score();
}

void Bubble::_show_results(const LevelEnd& end, int new_level) {
    const bool daily = _game->mode == BubbleMode::DAILY;
    std::string title;
    std::vector<std::string> lines;
    std::vector<BubbleMenus::Item> items;
    if (end.won) {
        title = daily ? std::string("PROVOCAREA ZILEI: GATA!") : strf("NIVELUL %d TERMINAT!", _game->level);
        lines.push_back(strf("Bonus: %d (bule ramase + timp)", end.bonus));
        lines.push_back(strf("Scor: %lld", static_cast<long long>(_game->score)));
        if (new_level > 0) lines.push_back(strf("NIVEL NOU: %d! (vezi Personajul meu)", new_level));
        // "next" serves for the next level, another daily try and a retry after a loss alike; only
        // the label differs.
        items = {{daily ? "Mai incearca o data" : "Nivelul urmator", "next"},
                 {daily ? "Clasamentul zilei" : "Clasament online", "top"},
                 {"Inapoi", "start"}};
    } else {
        title = end.why;
        lines.push_back(strf("Scor: %lld", static_cast<long long>(_game->score)));
        lines.push_back(daily ? "Provocarea zilei " + _day_text() : strf("Nivelul %d", _game->level));
        items = {{"Incearca iar", "next"}, {"Clasament online", "top"}, {"Inapoi", "start"}};
    }
    const std::string name = _svc.profile ? _svc.profile->name() : std::string(DEFAULT_NAME);
    // The same two conditions as in _post_score. Keep them in step, or the panel would announce a
    // post that isn't made, or stay silent about one that is.
    const bool posts = _game->score > 0 && _posts();
    std::string status;
    if (posts) status = name == DEFAULT_NAME ? "Scrie-ti numele (Personajul meu) ca sa apari!" : "Se trimite scorul...";
    _close_menu();
    // The HUD needs the number of choices now, and the items are moved away further down. A lost
    // level shows 0 stars whatever end.stars holds.
    const BubbleHud::Results r = _hud->show_results(title, end.won ? end.stars : 0, lines, status, items.size());
    Panel* panel = r.panel.get();
    if (!panel) return;
    BubbleMenus::center(*panel, canvas_size(), _portrait);
    _menus->choices(*panel, r.choices_y, std::move(items));
}

// With --bubshot this is true for everyone; with --bubsnap alone it is true for a person and false
// for the test player.
bool Bubble::_picture_test() const {
    // The test player's own picture at its end is no picture test: its rules stay the player's.
    const GameSwitches& sw = GameSwitches::of(_svc.os);
    return sw.bubshot || (sw.bubsnap && !_bot);
}

// The picture test is checked first, so it blocks posting even when bubpost is set. Outside it a
// person's score is posted, and the test player's needs bubpost.
bool Bubble::_posts() const {
    if (_picture_test()) return false;
    return !_bot || GameSwitches::of(_svc.os).bubpost;
}

void Bubble::_post_score() {
    if (_game->score <= 0 || !_posts()) return;
    const std::string name = _svc.profile ? _svc.profile->name() : std::string(DEFAULT_NAME);
    const std::string cc = _svc.profile ? _svc.profile->country() : std::string();
    _top->post(_board(), name, _game->score, cc, _game->mode == BubbleMode::DAILY,
               _answers.bind<const std::string&>([this](const std::string& text) { _rank(text); }));
}

// The label is looked up when the answer arrives, not when the score is sent, because the results
// may be closed by then.
void Bubble::_rank(const std::string& text) {
    const std::string name = _svc.profile ? _svc.profile->name() : std::string(DEFAULT_NAME);
    if (name == DEFAULT_NAME) return;
    if (Label* l = _hud->rank_label()) l->set_text(text);
}

// Quits with status 0 even if the picture could not be saved; that failure only leaves a warning.
void Bubble::_snap_quit() {
    if (GameSwitches::of(_svc.os).bubsnap && _svc.save_shot) {
        if (!_svc.save_shot("bule")) zlog::warn("bule", "no picture to save");
    }
    if (SceneTree* t = tree()) t->quit(0);
}

// Stages a fixed scene for a picture and then quits. The nested delays add up: shots at 0.6 and
// 1.2 if bubfire is set, the picture at 2.8. With bubwin the board is cleared first, at 0.5, which
// moves the picture to 3.3.
void Bubble::_shot_test() {
    _game->aim = -0.35f;
    const bool win = GameSwitches::of(_svc.os).bubwin;
    const bool fire = GameSwitches::of(_svc.os).bubfire;
    auto shots = [this, fire] {
        _after(0.6, [this, fire] {
            if (fire) _game->fire();
            _after(0.6, [this, fire] {
                if (fire) _game->fire();
                _after(1.6, [this] {
                    if (_svc.save_shot && !_svc.save_shot("bule")) zlog::warn("bule", "no picture to save");
                    if (SceneTree* t = tree()) t->quit(0);
                });
            });
        });
    };
    if (!win) {
        shots();
        return;
    }
    // shots is captured by value, since the local variable is gone when this callback runs.
    _after(0.5, [this, shots] {
        BubbleGame& g = *_game;
        std::vector<Cell> top_row;
        std::vector<Cell> below;
        // The cells are sorted into two lists before anything is removed, so the walk over the
        // board is finished when the erasing starts.
        for (const GridEntry& e : g.board.balls.entries()) (e.cell.r == 0 ? top_row : below).push_back(e.cell);
        for (const Cell k : below) {
            // The scene is told while the board still holds the ball.
            _scene->ball_freed(k);
            g.board.balls.erase(k);
        }
        ShotTally tally;
        // The top row leaves through the game's own removal and after-shot steps instead of a
        // plain erase, so the end of the level is reached the way a real shot reaches it.
        g._remove_cells(top_row, tally);
        g._after_shot(tally, {0.0f, 10.0f, 0.0f});
        shots();
    });
}
