#pragma once

#include "engine/render/renderer.h"

// The renderer without a display: the scene tree runs as usual, nothing is drawn, counters stay
// zero, and textures get ids so callers never ask whether drawing happens.
class NullRenderer final : public Renderer {
public:
    // `software`: stand in for a software rasteriser, for the callers that choose by it.
    explicit NullRenderer(bool software = false) : _software(software) {}

    std::string name() const override { return "null"; }
    bool is_null() const override { return true; }
    bool is_software() const override { return _software; }

    TextureHandle create_texture(const Image& image, bool filter = true, bool repeat = false) override;
    void update_texture(TextureHandle texture, const Image& image) override;
    void release_texture(TextureHandle texture) override;

    void draw_frame(Node& scene, const CanvasList& canvas) override;
    FrameCounters counters() const override { return {}; }
    Image capture() override { return {}; }

    int live_textures() const { return _live; }
    uint64_t frames() const { return _frames; }

private:
    bool _software = false;
    uint32_t _next_id = 1;
    int _live = 0;
    uint64_t _frames = 0;
};
