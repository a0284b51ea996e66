/*
 * Spawns short-lived nodes in the scene and ages them until they are removed. spark() and
 * confetti() each take emitters from _emitter(), fill in their settings and start them; popup()
 * builds on label3d(). The scene holds the nodes, while this class keeps references with a timer
 * in _popups and _emitters. Nothing moves, fades or goes away unless animate() is called with the
 * frame time. Materials are built on first use and shared by later bursts.
 */
#include "bubble/bubble_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/node3d.h"
#include "engine/render/label3d.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/font_label_glyphs.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr int LABEL_OUTLINE = 6;
constexpr float LABEL_PIXEL = 0.012f;
constexpr int DOT_SIZE = 16;

// A soft round dot, so that the square particle quads read as little balls.
Image dot_image() {
    // Only alpha varies; the colour stays white so that the particle colour can tint it. With 16
    // pixels the centre is 7.5 and d reaches 1 at 8 pixels from it. Alpha is full up to d = 2/3,
    // about 5.3 pixels, then falls to 0 at the rim. Corners have d near 1.33, and the clamp keeps
    // their negative value from wrapping in the uint8_t cast.
    Image img;
    img.width = img.height = DOT_SIZE;
    img.rgba.assign(static_cast<size_t>(DOT_SIZE) * DOT_SIZE * 4, 255);
    const float c = (DOT_SIZE - 1) * 0.5f;
    for (int y = 0; y < DOT_SIZE; ++y) {
        for (int x = 0; x < DOT_SIZE; ++x) {
            const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / (c + 0.5f);
            img.pixel(x, y)[3] = static_cast<uint8_t>(std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f) * 255.0f);
        }
    }
    return img;
}

}  // namespace

// A renderer that reports is_null() is stored as nullptr, so later code has a single pointer test
// for both headless cases.
BubbleEffects::BubbleEffects(Node3D& scene, FontCache* fonts, Renderer* renderer)
    : _scene(&scene), _fonts(fonts), _renderer(renderer && !renderer->is_null() ? renderer : nullptr) {}

Label3D* BubbleEffects::label3d(const std::string& text, int px) {
    Node3D* scene = _scene.get();
    if (!has_labels() || !scene) return nullptr;
    auto* label = scene->make_child<Label3D>("label");
    label->set_glyphs(std::make_shared<FontLabelGlyphs>(_fonts->font(px, LABEL_OUTLINE)));
    label->set_text(text);
    label->set_pixel_size(LABEL_PIXEL);
    label->set_billboard(true);
    label->set_color(glm::vec4(1.0f));
    return label;
}

// Without a renderer the material stays untextured, so sparks still work but have no round dot.
MaterialPtr BubbleEffects::_dot_material() {
    if (!_sparks) {
        _sparks = std::make_shared<Material>();
        _sparks->shading = Material::Shading::UNSHADED;
        _sparks->transparent = true;
        _sparks->casts_shadow = false;
        if (_renderer) {
            _dot = _renderer->create_texture(dot_image());
            _sparks->texture = _dot;
        }
    }
    return _sparks;
}

// Returns an emitter whose settings are still unset, or null once the scene is gone. `life` counts
// down in animate() and must outlast the particles' own lifetime, or the node is removed while
// some still show: sparks live 0.55 s of 1.0 s, confetti 3.5 s of 4.0 s.
Particles* BubbleEffects::_emitter(glm::vec3 pos, float life) {
    Node3D* scene = _scene.get();
    if (!scene) return nullptr;
    auto* p = scene->make_child<Particles>("effect");
    p->set_position(pos);
    _emitters.push_back({NodeRef<Particles>(p), life});
    return p;
}

void BubbleEffects::spark(glm::vec3 pos, glm::vec3 color, int n) {
    Particles* p = _emitter(pos, SPARK_LIFE);
    if (!p) return;
    ParticleSettings& s = p->settings();
    // A count of zero or less still gives one particle.
    s.amount = std::max(1, n);
    s.lifetime = 0.55f;
    s.one_shot = true;
    s.explosiveness = 1.0f;
    s.spread = 180.0f;
    s.initial_velocity = 4.5f;
    s.velocity_random = 0.5f;
    s.gravity = {0.0f, -9.0f, 0.0f};
    s.color = glm::vec4(color, 1.0f);
    s.scale_random = 0.6f;
    s.quad_size = 0.14f;
    s.material = _dot_material();
    p->restart();
}

void BubbleEffects::confetti() {
    if (!_paper) {
        _paper = std::make_shared<Material>();
        _paper->shading = Material::Shading::UNSHADED;
        _paper->two_sided = true;
        _paper->casts_shadow = false;
    }
    for (const float side : {-1.0f, 1.0f}) {
        Particles* p = _emitter({6.0f * side, 1.0f, 2.0f}, CONFETTI_LIFE);
        if (!p) return;
        ParticleSettings& s = p->settings();
        s.amount = 120;
        s.lifetime = 3.5f;
        s.one_shot = true;
        s.explosiveness = 0.9f;
        // The x part is opposite in sign to the side: the left emitter at x = -6 shoots toward +x,
        // the right one toward -x.
        s.direction = glm::normalize(glm::vec3(-0.35f * side, 1.0f, 0.0f));  // toward the middle
        s.spread = 20.0f;
        s.initial_velocity = 13.0f;
        s.velocity_random = 0.4f;
        s.gravity = {0.0f, -3.0f, 0.0f};
        s.damping = 2.0f;
        s.angular_velocity = 360.0f;
        s.angular_velocity_random = 1.0f;
        s.color = {1.0f, 0.2f, 0.2f, 1.0f};
        s.hue_variation = 1.0f;
        s.quad_size = 0.15f;
        s.material = _paper;
        p->restart();
    }
}

void BubbleEffects::popup(const std::string& text, glm::vec3 pos, glm::vec3 color, int px) {
    Label3D* label = label3d(text, px);
    if (!label) return;
    label->set_position(pos);
    label->set_color(glm::vec4(color, 1.0f));
    // Starts at the scale for age 0, which is 0.4, so the text isn't drawn at full size before the
    // first animate().
    label->set_scale(glm::vec3(popup_scale(0.0f)));
    _popups.push_back({NodeRef<Label3D>(label), color, 0.0f});
}

// Opaque until age 0.6, then a linear fade that reaches 0 at 1.6, the same age as POPUP_LIFE;
// change both together or the text vanishes abruptly.
float BubbleEffects::popup_alpha(float age) { return std::clamp(1.6f - age, 0.0f, 1.0f); }

float BubbleEffects::popup_scale(float age) {
    // Grows from 0.4 to 1.0 in the first 0.125 s while a half sine adds a bounce. At about 0.157 s
    // the scale peaks at 1.15, and from about 0.314 s the sine is held at PI, leaving 1.0.
    return 0.4f + 0.6f * std::min(1.0f, 8.0f * age) + 0.15f * std::sin(std::min(10.0f * age, PI));
}

void BubbleEffects::animate(float delta) {
    // Runs from the back so that an erase shifts only entries already visited.
    for (size_t i = _popups.size(); i-- > 0;) {
        Popup& p = _popups[i];
        p.t += delta;
        Label3D* label = p.node.get();
        // An entry goes when its time is up or when its node has already gone; only a node still
        // there needs freeing.
        if (!label || p.t > POPUP_LIFE) {
            if (label) label->queue_free();
            _popups.erase(_popups.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase has invalidated p, so nothing below may run for this entry.
            continue;
        }
        label->set_position(label->position() + glm::vec3(0.0f, 1.2f * delta, 0.0f));
        label->set_color(glm::vec4(p.color, popup_alpha(p.t)));
        label->set_scale(glm::vec3(popup_scale(p.t)));
    }
    for (size_t i = _emitters.size(); i-- > 0;) {
        Emitter& e = _emitters[i];
        e.left -= delta;
        Particles* p = e.node.get();
        if (!p || e.left <= 0.0f) {
            if (p) p->queue_free();
            _emitters.erase(_emitters.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}
