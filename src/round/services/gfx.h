#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/canvas_view.h"
#include "engine/render/render_quality.h"
#include "engine/render/texture.h"
#include "round/controller/round_seams.h"
#include "round/level/level_context.h"

class DataDir;
class DirectionalLight;
struct Material;
class Node;
class Os;
class Renderer;
class SceneTree;
struct Environment;

// The graphics-quality service of the whole run: decides high or low quality once at start,
// keeps the choice in the graphics file, sets the renderer's quality and canvas from it, adds
// shadows, post effects and surface detail to scenes in high quality, and centres the 640-wide
// interface on wide windows.
class Gfx final : public RoundGfx, public LevelGfx {
public:
    static constexpr float NEON_BOOST = 1.7f;
    static constexpr float DETAIL_SCALE = 0.3f;  // repeats per metre
    static constexpr float DETAIL_SHARPNESS = 3.0f;

    // `renderer` may be null (headless): the decisions are the same, nothing is uploaded.
    Gfx(const Os& os, const DataDir& data, Renderer* renderer = nullptr);
    // The data folder is kept by reference: a temporary would be gone before the first save.
    Gfx(const Os& os, DataDir&& data, Renderer* renderer = nullptr) = delete;

    [[nodiscard]] bool hq() const override { return _hq; }
    [[nodiscard]] bool capable() const { return _capable; }
    // Not capable platforms stay low whatever is asked; the choice is stored either way.
    void set_hq(bool on);
    // The menu's source text of the state: "detaliata", "simpla" or "simpla (consola)".
    std::string_view state_text() const;

    // Hands the renderer the quality and canvas mode that follow from `hq` and `capable`.
    void apply_viewport();
    RenderQuality quality() const;
    // The window's drawable size changed (also the size before the first frame).
    void set_window_size(glm::ivec2 size);
    CanvasView view() const;
    float width() const { return view().size.x; }
    float dx() const;

    void setup_sun(DirectionalLight& sun) override;
    void setup_env(Environment& env) override;
    void enhance(Node& node) override;
    void enhance_material(Material& m);
    // Made on first use and shared; an invalid handle without a renderer.
    TextureHandle detail_texture();
    // The image behind the texture, kept only when there is no renderer to hold it.
    const Image& detail_image() const { return _detail_image; }

    // Centring of the interface on capable platforms. `recenter` covers the root's children and
    // the canvas layers among theirs; `node_added` centres a new layer or top-level control at the
    // end of the frame; `center` does one node now.
    void recenter(Node& root);
    void node_added(Node& node);
    void request_recenter(SceneTree& tree);
    void center(Node& node);

private:
    void _save() const;

    const DataDir& _data;
    Renderer* _renderer;
    bool _capable = false;
    bool _hq = false;
    int _hq_samples = 4;
    glm::ivec2 _window{640, 480};
    bool _detail_made = false;
    TextureHandle _detail;
    Image _detail_image;
};
