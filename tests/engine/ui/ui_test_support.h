/*
 * Gives the UI tests a renderer that needs no graphics device and a font cache built from the real
 * resource files. The renderer counts texture calls, and drawing and capture do nothing.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/os.h"
#include "engine/files/resources.h"
#include "engine/render/renderer.h"
#include "engine/ui/font_cache.h"

// A renderer that only hands out texture ids and remembers what it was given.
class FakeRenderer : public Renderer {
public:
    std::string name() const override { return "fake"; }
    bool is_null() const override { return true; }
    TextureHandle create_texture(const Image& image, bool, bool) override {
        ++created;
        // Each texture gets a new id, starting at 1, and keeps the size of its image. The pixels
        // are not stored.
        return {next_id++, image.width, image.height};
    }
    void update_texture(TextureHandle, const Image&) override { ++updated; }
    void release_texture(TextureHandle) override { ++released; }
    void draw_frame(Node&, const CanvasList&) override {}
    FrameCounters counters() const override { return {}; }
    Image capture() override { return {}; }

    uint32_t next_id = 1;
    int created = 0;
    int updated = 0;
    int released = 0;
};

// Passes no command-line arguments, so the lookup cannot depend on how the test program was
// started.
inline Resources test_resources() { return Resources::locate(Os::from_process(0, nullptr)); }

inline FontCache make_test_fonts() { return FontCache(test_resources()); }
