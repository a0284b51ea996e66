/*
 * Decides between high and low quality and applies the result to the renderer, lights,
 * environments and materials, and to the position of the interface on wide windows. Two flags
 * steer it: `_capable` is fixed at construction and governs the wide canvas and centring, while
 * `_hq` can change later and governs the drawing extras. The scene helpers do nothing in low
 * quality, and the centring ones do nothing on platforms that are not capable.
 */
#include "round/services/gfx.h"

#include <algorithm>
#include <array>

#include "engine/core/node_ref.h"
#include "engine/core/os.h"
#include "engine/core/scene_tree.h"
#include "engine/files/data_dir.h"
#include "engine/render/directional_light.h"
#include "engine/render/environment.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_item.h"
#include "engine/ui/canvas_layer.h"
#include "round/racer/detail_texture.h"
#include "round/services/gfx_settings.h"
#include "switches/game_switches.h"

namespace {

// Platforms that draw in high quality by default, and their multisampling there. Linux desktops
// count with the desktop systems.
struct PlatformRow {
    std::string_view name;
    int hq_samples;
};
constexpr std::array<PlatformRow, 5> CAPABLE = {{
    {"macOS", 4}, {"Windows", 4}, {"Linux", 4}, {"Android", 2}, {"iOS", 2},
}};
// Used when the `hq` switch makes a platform outside the table capable.
constexpr int OTHER_SAMPLES = 4;

constexpr glm::vec3 SHADOW_COLOR{0.32f, 0.3f, 0.45f};

bool is_top_control(const Node& node) {
    const Node* parent = node.parent();
    return parent && node.tree() && parent == &node.tree()->root() && dynamic_cast<const CanvasItem*>(&node);
}

}  // namespace

Gfx::Gfx(const Os& os, const DataDir& data, Renderer* renderer) : _data(data), _renderer(renderer) {
    const auto row = std::find_if(CAPABLE.begin(), CAPABLE.end(), [&os](const PlatformRow& r) { return r.name == os.name(); });
    _capable = row != CAPABLE.end() || GameSwitches::of(os).hq;
    _hq_samples = row != CAPABLE.end() ? row->hq_samples : OTHER_SAMPLES;
    GraphicsSettings stored = GRAPHICS_SETTINGS.defaults();
    const bool chosen = GRAPHICS_SETTINGS.load(_data.path(GRAPHICS_SETTINGS.file), stored) == SettingsFile::State::OK;
    // A software rasteriser draws high quality at a few frames a second: start low there unless
    // the player chose otherwise.
    if (!chosen && !GameSwitches::of(os).hq && _renderer && _renderer->is_software()) stored.detailed = false;
    // All three must agree, so the `lq` switch beats `hq`. The `hq` switch makes the platform
    // capable but does not override a stored choice of low quality.
    _hq = _capable && stored.detailed && !GameSwitches::of(os).lq;
    if (_renderer) _window = _renderer->window_size();
    apply_viewport();
}

void Gfx::set_hq(bool on) {
    // The result is saved, not the request: asking for high quality on a platform that is not
    // capable stores low. Suns, environments and materials already enhanced are not touched by a
    // later change.
    _hq = on && _capable;
    apply_viewport();
    _save();
}

void Gfx::_save() const {
    // A failed write only costs the next start; the table says why.
    (void)GRAPHICS_SETTINGS.save(_data.path(GRAPHICS_SETTINGS.file), GraphicsSettings{_hq});
}

std::string_view Gfx::state_text() const {
    if (_hq) return "detaliata";
    return _capable ? "simpla" : "simpla (consola)";
}

RenderQuality Gfx::quality() const {
    // The measurement switches (sky, fog, post effects) belong to others and are kept.
    RenderQuality q = _renderer ? _renderer->quality() : RenderQuality{};
    q.low_res = !_hq;
    q.msaa = _hq ? _hq_samples : 0;
    q.shadows = _hq;
    // Follows `_capable` and not `_hq`, so switching to low quality keeps the wide canvas and the
    // centring in step.
    q.widen_canvas = _capable;
    return q;
}

void Gfx::apply_viewport() {
    if (_renderer) _renderer->set_quality(quality());
}

// Keeps both sides at 1 or more, so `view` never has to fit a window of zero size.
void Gfx::set_window_size(glm::ivec2 size) { _window = glm::max(size, glm::ivec2(1)); }

CanvasView Gfx::view() const { return CanvasView::fit(_window, _capable); }

// Half of the width beyond the base: a view 854 wide over a base of 640 gives 107. A narrower view
// gives 0, never a shift to the left.
float Gfx::dx() const { return std::max(0.0f, (width() - CanvasView::WIDTH) * 0.5f); }

void Gfx::setup_sun(DirectionalLight& sun) {
    if (!_hq) return;
    sun.set_shadows(true);
    sun.set_shadow_color(SHADOW_COLOR);
    sun.set_shadow_splits(2);
    sun.set_shadow_max_distance(50.0f);
    sun.set_shadow_split(0.3f);
    sun.set_shadow_blend_splits(true);
    sun.set_shadow_bias(0.25f);
}

void Gfx::setup_env(Environment& env) {
    if (!_hq) return;
    env.tonemap = Environment::Tonemap::FILMIC;
    env.exposure = 1.05f;
    env.white = 1.6f;
    env.glow_enabled = true;
    env.glow_intensity = 0.55f;
    env.glow_strength = 0.9f;
    env.glow_bloom = 0.04f;
    env.glow_threshold = 1.0f;
    env.glow_blend = Environment::GlowBlend::SOFT_LIGHT;
    env.adjustment_enabled = true;
    env.saturation = 1.12f;
    env.contrast = 1.04f;
}

void Gfx::enhance_material(Material& m) {
    if (!_hq) return;
    if (m.shading == Material::Shading::UNSHADED) {
        const glm::vec3 c(m.albedo);
        const float hi = std::max({c.r, c.g, c.b});
        // Bright, strongly coloured unshaded materials are pushed over the glow threshold of 1 set
        // in `setup_env`. Red (1, 0.2, 0.2) becomes (1.7, 0.34, 0.34), while pale (1, 0.9, 0.9)
        // has a spread of only 0.1 and stays. The 0.7 floor matters for repeats: 0.7 times 1.7 is
        // 1.19, so a boosted colour always ends above 1.
        const float lo = std::min({c.r, c.g, c.b});
        // A boosted colour has a channel above 1, so a second pass leaves it alone.
        if (hi > 0.7f && hi - lo > 0.4f && hi <= 1.0f) m.albedo = glm::vec4(c * NEON_BOOST, m.albedo.a);
        return;
    }
    // Surfaces with a texture of their own keep it, and a material that already has the detail is
    // not done again.
    if (m.transparent || m.texture.is_valid() || m.triplanar.is_valid()) return;
    m.triplanar = detail_texture();
    m.triplanar_scale = DETAIL_SCALE;
    m.triplanar_sharpness = DETAIL_SHARPNESS;
}

void Gfx::enhance(Node& node) {
    if (!_hq) return;
    // Materials are changed in place, so one shared by several meshes is met several times;
    // `enhance_material` has to stay harmless when repeated.
    node.for_each_preorder([this](Node& n) {
        auto* mesh = dynamic_cast<MeshInstance*>(&n);
        if (mesh && mesh->material()) enhance_material(*mesh->material());
    });
}

TextureHandle Gfx::detail_texture() {
    // A separate flag is needed because the handle stays invalid without a renderer; testing the
    // handle would make the image again on every call.
    if (!_detail_made) {
        _detail_made = true;
        Image image = DetailTexture::make();
        if (_renderer) {
            // Filtered and repeating: the renderer gives it mipmaps.
            _detail = _renderer->create_texture(image, true, true);
        } else {
            _detail_image = std::move(image);
        }
    }
    return _detail;
}

void Gfx::center(Node& node) {
    if (!_capable || !node.is_inside_tree() || node.is_queued_for_deletion()) return;
    if (auto* layer = dynamic_cast<CanvasLayer*>(&node)) {
        // The sky backdrop and layers marked full-width span the window.
        if (layer->is_full_width() || layer->layer() <= SKY_LAYER) return;
        // Sets x outright instead of adding to it, so repeated centring does not drift. The y
        // offset is kept.
        layer->set_offset({dx(), layer->offset().y});
        return;
    }
    if (is_top_control(node)) {
        auto& item = static_cast<CanvasItem&>(node);
        item.set_position({dx(), item.position().y});
    }
}

void Gfx::recenter(Node& root) {
    if (!_capable) return;
    for (const auto& child : root.children()) {
        center(*child);
        for (const auto& grandchild : child->children()) {
            // One level further down only canvas layers count; plain controls there are left where
            // their parent put them.
            if (dynamic_cast<CanvasLayer*>(grandchild.get())) center(*grandchild);
        }
    }
}

void Gfx::node_added(Node& node) {
    if (!_capable || !node.tree()) return;
    if (!dynamic_cast<CanvasLayer*>(&node) && !is_top_control(node)) return;
    // Waiting also covers an x position set right after the node was added. The node may be gone
    // by then, so it is held by a reference that is checked first.
    node.tree()->call_deferred([this, ref = NodeRef<Node>(&node)] {
        if (Node* n = ref.get()) center(*n);
    });
}

void Gfx::request_recenter(SceneTree& tree) {
    // The call keeps `this` and the tree by address, so both must still exist when it runs.
    tree.call_deferred([this, &tree] { recenter(tree.root()); });
}
