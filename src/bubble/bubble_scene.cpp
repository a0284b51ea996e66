/*
 * Turns the rules' reports into visible and audible results by passing them to the balls, effects,
 * jellies and sound service. The constructor builds the world and jellies; until a game is
 * attached, reports that need its board are ignored while the rest of the scene still animates.
 * Sound and profile are optional, and their absence only silences or simplifies the result.
 */
#include "bubble/bubble_scene.h"

#include "bubble/bubble_game.h"
#include "bubble/bubble_looks.h"
#include "bubble/bubble_seams.h"
#include "bubble/plain_jellies.h"
#include "engine/core/node3d.h"
#include "engine/core/random.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance.h"

namespace {

glm::vec3 spark_color(BallKind kind, int col) {
    switch (kind) {
        case K_CRYSTAL: return bubble_looks::PALE_BLUE;
        case K_BOMB: return bubble_looks::BOMB_GREY;
        case K_RAINBOW: return bubble_looks::WHITE;
        default: return COLORS[static_cast<size_t>(std::clamp(col, 0, COLOR_COUNT - 1))];
    }
}

// A look without a "v" number uses set 1; other values are held to 0 to 4, so 9 becomes 4.
int voice_of(const Value& look) {
    const auto v = look["v"].as_int();
    return v ? static_cast<int>(std::clamp<int64_t>(*v, 0, 4)) : 1;
}

}  // namespace

BubbleScene::BubbleScene(Node3D& root, const BubbleServices& svc, Random& rng, Random& global)
    : _svc(svc),
      _global(global),
      _root(&root),
      _effects(root, svc.fonts, svc.renderer),
      _balls(root, svc.meshes, svc.gfx && svc.gfx->hq()) {
    JellyMaker* maker = svc.jellies;
    if (!maker) {
        _plain = std::make_unique<PlainJellies>();
        maker = _plain.get();
    }
    _world = BubbleWorld::build(root, _balls.ball_material(), _effects, rng, svc.gfx, svc.renderer, maker);
    JellySpec me;
    if (svc.profile) {
        me.color = svc.profile->color();
        me.skin = svc.profile->skin();
        me.look = svc.profile->look();
    }
    _jellies.build(root, *maker, me, rng);
}

// Defined here because the header only declares PlainJellies, and unique_ptr needs the complete
// type to delete it.
BubbleScene::~BubbleScene() = default;

void BubbleScene::animate(float delta, float t) {
    if (_game) _balls.animate(*_game, delta, t);
    _effects.animate(delta);
    _jellies.animate(delta, t, _game ? _game->aim : 0.0f);
    // Without a game, 99 stands for a board whose lowest ball is far up.
    const float lowest = _game ? _game->board.lowest_y() : 99.0f;
    _danger_alpha = BubbleWorld::danger_alpha(BubbleWorld::danger(lowest), t);
    if (MeshInstance* line = _world.danger.get()) {
        Material& m = line->own_material();
        m.albedo.a = std::max(0.0f, _danger_alpha);
    }
}

void BubbleScene::sound(std::string_view name, float db, float pitch) {
    if (_svc.sound) _svc.sound->play(name, db, pitch);
}

void BubbleScene::player_voice(std::string_view event) {
    if (!_svc.sound) return;
    const int set = _svc.profile ? voice_of(_svc.profile->look()) : 1;
    _svc.sound->voice(set, event, 0.0f, 1.0f, true);
}

void BubbleScene::ball_put(Cell k, BallKind kind, int col, std::optional<glm::vec3> from) {
    if (_game) _balls.put(*_game, k, kind, col, from);
}

// The spark needs the game's geometry for its place, but the ball node is popped even when no game
// is attached.
void BubbleScene::ball_popped(Cell k, BallKind kind, int col, int order) {
    if (_game) _effects.spark(_game->board.geo.cell_pos(k), spark_color(kind, col), 8);
    _balls.pop(k, order);
}

void BubbleScene::loaded_changed() {
    if (_game) _balls.refresh_loaded(*_game);
}

void BubbleScene::cheer(bool big) {
    // The jellies react before the sound test, so a silent program still shows the cheer. The
    // returned index picks whose voice is heard, at a pitch from 0.95 to 1.05.
    const int who = _jellies.cheer(big, _global);
    if (!big || !_svc.sound) return;
    _svc.sound->play("cheer", -6.0f, 1.0f);
    const char* event = _global.randf() < 0.5 ? "boost" : "pickup";
    const float pitch = 0.95f + 0.1f * static_cast<float>(_global.randf());
    _svc.sound->voice(_jellies.voice_set(who), event, -6.0f, pitch, false);
}

void BubbleScene::celebrate() {
    _jellies.celebrate();
    _effects.confetti();
}

Camera3D* BubbleScene::camera() const { return _world.camera.get(); }
