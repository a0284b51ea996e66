#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

class Font;
class FontFaces;
class Label;
class Resources;

// The interface fonts by pixel size and outline width, each made once on first request and
// shared by every label that uses it for the rest of the run. All come from the interface font
// file with the fallback chain behind it.
class FontCache {
public:
    static constexpr const char* FONT_FILE = "fonts/FredokaSemiBold.ttf";
    // Pixel size of an unenlarged label.
    static constexpr int BASE = 15;
    static constexpr glm::vec4 OUTLINE_COLOR{0.11f, 0.13f, 0.25f, 0.9f};

    // The interface font from the resources, then the system fallback.
    explicit FontCache(const Resources& resources);
    // The given font files, in fallback order.
    explicit FontCache(const std::vector<std::string>& paths);
    ~FontCache();

    // max(1, round(px / 9)).
    static int default_outline(int px);
    // A negative outline asks for the default width.
    std::shared_ptr<Font> font(int px, int outline = -1);
    // A font of its own, outside the cache (the title logo's, with its own outline colour).
    std::shared_ptr<Font> make_font(int px, int outline, glm::vec4 outline_color) const;
    size_t size() const { return _fonts.size(); }
    const FontFaces& faces() const { return *_faces; }

    // Enlarges a label by `s` about its pivot through a bigger font instead of a scale; missing
    // geometry is taken from the label as it stands.
    void big(Label& label, float s, std::optional<glm::vec2> pos = std::nullopt,
             std::optional<glm::vec2> size = std::nullopt, std::optional<glm::vec2> pivot = std::nullopt);

private:
    std::shared_ptr<const FontFaces> _faces;
    std::map<std::pair<int, int>, std::shared_ptr<Font>> _fonts;
};
