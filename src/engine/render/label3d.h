#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "engine/render/label_glyphs.h"

class Renderer;

// Text in the 3D scene (name tags, pickup labels), centred on the node and turned to face the
// camera. Glyphs come from a `LabelGlyphs` source, or a ready texture stands for the whole text.
class Label3D : public Node3D {
public:
    explicit Label3D(std::string name = {}) : Node3D(std::move(name)) {}

    const std::string& text() const { return _text; }
    void set_text(std::string text);
    // Metres per text pixel.
    float pixel_size() const { return _pixel_size; }
    void set_pixel_size(float metres);
    glm::vec4 color() const { return _color; }  // sRGB, multiplies the glyphs
    void set_color(glm::vec4 c) { _color = c; }
    bool is_billboard() const { return _billboard; }
    void set_billboard(bool on) { _billboard = on; }
    bool has_depth_test() const { return _depth_test; }
    void set_depth_test(bool on) { _depth_test = on; }

    void set_glyphs(std::shared_ptr<LabelGlyphs> glyphs);
    // A texture of `size_px` pixels that shows the whole text; used when no glyph source is set.
    void set_texture(TextureHandle texture, glm::vec2 size_px);

    // The text's width and line height in metres; zero when they cannot be known.
    [[nodiscard]] glm::vec2 world_size() const;

    // The quads centred on the node, laid out again after a change.
    const std::vector<LabelQuad>& quads(Renderer& renderer);

private:
    std::string _text;
    float _pixel_size = 0.01f;
    glm::vec4 _color{1.0f};
    bool _billboard = true;
    bool _depth_test = true;
    std::shared_ptr<LabelGlyphs> _glyphs;
    TextureHandle _texture;
    glm::vec2 _texture_size{0.0f};
    std::vector<LabelQuad> _quads;
    bool _dirty = true;
};
