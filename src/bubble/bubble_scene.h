#pragma once

#include <memory>
#include <string>

#include "bubble/bubble_balls.h"
#include "bubble/bubble_effects.h"
#include "bubble/bubble_fx.h"
#include "bubble/bubble_jellies.h"
#include "bubble/bubble_world.h"
#include "engine/core/node_ref.h"

class BubbleGame;
class Camera3D;
class Node3D;
class PlainJellies;
class Random;
struct BubbleServices;

// The bubble screen's 3D scene: it builds the world and the jellies once, turns what the rules
// report into ball nodes, effects, moods and sounds, and animates it all every frame.
class BubbleScene final : public BubbleFx {
public:
    // `rng` is the screen's own generator (decor and jelly looks); `global` the program's.
    BubbleScene(Node3D& root, const BubbleServices& svc, Random& rng, Random& global);
    ~BubbleScene() override;

    void attach(const BubbleGame& game) { _game = &game; }
    Camera3D* camera() const;
    BubbleBalls& balls() { return _balls; }
    BubbleEffects& effects() { return _effects; }
    BubbleJellies& jellies() { return _jellies; }
    float danger_opacity() const { return _danger_alpha; }

    void layout(bool portrait) { _jellies.layout(portrait); }
    // Once a frame in every state: balls, effects, jellies and the danger line; `t` is running time.
    void animate(float delta, float t);
    void update_dots() {
        if (_game) _balls.update_dots(*_game);
    }

    void sound(std::string_view name, float db, float pitch) override;
    void player_voice(std::string_view event) override;
    void ball_put(Cell k, BallKind kind, int col, std::optional<glm::vec3> from) override;
    void ball_squashed(Cell k) override { _balls.squash(k); }
    void ball_popped(Cell k, BallKind kind, int col, int order) override;
    void ball_fell(Cell k) override { _balls.fall(k, _global); }
    void ball_freed(Cell k) override { _balls.free_ball(k); }
    void board_cleared() override { _balls.clear(); }
    void board_shifted() override { _balls.shift_down(); }
    void loaded_changed() override;
    void loaded_swapped() override { _balls.swapped(); }
    void shot_launched() override { _balls.launch(); }
    void shot_moved(glm::vec3 pos) override { _balls.move_shot(pos); }
    void shot_ended() override { _balls.end_shot(); }
    void spark(glm::vec3 pos, glm::vec3 color, int n) override { _effects.spark(pos, color, n); }
    void popup(std::string text, glm::vec3 pos, glm::vec3 color, int px) override { _effects.popup(text, pos, color, px); }
    void cheer(bool big) override;
    void celebrate() override;
    void set_sad(bool on) override { _jellies.set_sad(on); }
    void player_squash() override { _jellies.squash_player(); }

private:
    const BubbleServices& _svc;
    Random& _global;
    std::unique_ptr<PlainJellies> _plain;
    const BubbleGame* _game = nullptr;
    NodeRef<Node3D> _root;
    BubbleEffects _effects;
    BubbleBalls _balls;
    BubbleWorld::Parts _world;
    BubbleJellies _jellies;
    float _danger_alpha = 0.0f;
};
