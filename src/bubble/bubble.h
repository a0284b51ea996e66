#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "api/answer_handle.h"
#include "bubble/bubble_bot.h"
#include "bubble/bubble_fx.h"
#include "bubble/bubble_game.h"
#include "bubble/bubble_seams.h"
#include "engine/core/node.h"
#include "engine/core/node_ref.h"

class BubbleHud;
class BubbleMenus;
class BubbleScene;
class Node3D;
class TopBoard;
struct LayoutResult;

// The bubble shooter's screen: a start screen of its own that builds its scene, HUD and first
// level when it enters the tree, runs everything in its per-frame update (no fixed step), and
// leaves for the main menu. Its test switches play, photograph and post unattended.
class Bubble final : public Node, public BubbleFlow {
public:
    explicit Bubble(BubbleServices services);
    ~Bubble() override;

    void process(double delta) override;

    // Touch notifications of the free finger, canvas positions (connected by the program).
    void _on_tap(glm::vec2 pos);
    void _on_drag(glm::vec2 rel);
    void _on_release(glm::vec2 pos, bool moved);
    // Mouse input, canvas positions (read from the input each frame, or given by tests).
    void mouse_motion(glm::vec2 pos);
    void mouse_button(int button, glm::vec2 pos);

    void _aim_at(glm::vec2 screen_pos, bool sling = false);
    [[nodiscard]] bool _hud_press(glm::vec2 pos);
    void _open_start();
    void _menu_pick(const std::string& id);
    void _close_menu();
    void _open_top(const std::string& board);
    void _close_top();
    void _layout();

    void hud_changed() override;
    void level_started() override;
    void level_ended(const LevelEnd& end) override;

    BubbleGame& game() { return *_game; }
    BubbleScene& scene() { return *_scene; }
    BubbleHud& hud() { return *_hud; }
    BubbleMenus& menus() { return *_menus; }
    TopBoard& top() { return *_top; }
    bool is_portrait() const { return _portrait; }
    bool bot() const { return _bot; }
    const std::string& day_id() const { return _day_id; }
    std::string _day_text() const;
    std::string _board() const;
    glm::vec2 canvas_size() const;
    std::optional<glm::vec2> _pointer;

protected:
    void enter_tree() override;
    void exit_tree() override;

private:
    void _setup();
    void _route_start();
    void _frame(float delta);
    void _play_keys(float delta);
    void _bot_end(float delta);
    void _read_mouse();
    void _sound(std::string_view name, float db = 0.0f, float pitch = 1.0f);
    void _show_results(const LevelEnd& end, int new_level);
    void _post_score();
    // A picture test ("--bubshot", "--bubsnap") leaves nothing behind: no experience, no save, no post.
    [[nodiscard]] bool _picture_test() const;
    // The player posts; the test player only with "--bubpost"; a picture test never.
    [[nodiscard]] bool _posts() const;
    void _rank(const std::string& text);
    void _snap_quit();
    void _shot_test();
    void _after(double seconds, std::function<void()> f);
    void _leave();
    void _unlisten();
    std::string _hint_text() const;
    uint64_t _ms_since_start() const;
    float _now() const;

    BubbleServices _svc;
    Random _global_fallback;
    std::unique_ptr<BubbleGame> _game;
    NodeRef<Node3D> _world;
    std::unique_ptr<BubbleScene> _scene;
    std::unique_ptr<BubbleHud> _hud;
    std::unique_ptr<BubbleMenus> _menus;
    std::unique_ptr<TopBoard> _top;
    BubbleBot _botp;
    bool _bot = false;
    bool _portrait = false;
    bool _set_up = false;
    bool _listening = false;
    std::string _day_id;
    glm::ivec3 _date{1970, 1, 1};
    glm::vec2 _laid_out{-1.0f};
    glm::vec2 _last_mouse{-1.0f};
    AnswerHandle _answers;  // timers and rank lines that end after the screen has gone call nothing
};
