#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

class Font;
class FontCache;
class Renderer;

inline constexpr float CANVAS_WIDTH = 640.0f;
inline constexpr float CANVAS_HEIGHT = 480.0f;

// What interface items need while they are laid out and drawn: the fonts, the renderer that
// holds their glyph textures (none when headless), and the translation hook that every label
// passes its whole text through.
class UiContext {
public:
    using Translator = std::function<std::string(std::string_view)>;
    // A number the translator raises whenever its answers may change (a language switch).
    using Revision = std::function<uint32_t()>;

    explicit UiContext(FontCache& fonts, Renderer* renderer = nullptr) : _fonts(fonts), _renderer(renderer) {}

    FontCache& fonts() { return _fonts; }
    // The font of labels that set none: the interface font at its base size.
    const std::shared_ptr<Font>& default_font();

    Renderer* renderer() const { return _renderer; }
    void set_renderer(Renderer* renderer) { _renderer = renderer; }

    // Labels look their text up again after either call, and whenever `revision` changes.
    void set_translator(Translator translator, Revision revision = {});
    void language_changed() { _bump(); }
    bool has_translator() const { return static_cast<bool>(_translator); }
    std::string translate(std::string_view text) const;
    // Changes whenever translations may have changed; never 0.
    uint32_t generation() const;

    // The visible canvas: 480 high, at least 640 wide.
    glm::vec2 canvas_size() const { return _canvas_size; }
    void set_canvas_size(glm::vec2 size);

private:
    void _bump() const;

    FontCache& _fonts;
    Renderer* _renderer;
    Translator _translator;
    Revision _revision;
    mutable uint32_t _seen_revision = 0;
    mutable uint32_t _generation = 1;
    std::shared_ptr<Font> _default_font;
    glm::vec2 _canvas_size{CANVAS_WIDTH, CANVAS_HEIGHT};
};
