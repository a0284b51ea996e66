#pragma once

// One offscreen GL renderer of 320 x 240 for a whole test suite; every test skips when none can be
// had. Header-only, since the test binaries take only *_test.cpp files.
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_gl.h"

namespace render_test {

class GlSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DisplayOptions options;
        options.size = {320, 240};
        options.offscreen = true;
        options.vsync = false;
        renderer = open_gl_renderer(options);
    }
    static void TearDownTestSuite() { renderer.reset(); }

    void SetUp() override {
        if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 context at all (SDL offscreen/EGL failed): GL tests skipped";
    }

    static inline std::unique_ptr<GlRenderer> renderer;
};

}  // namespace render_test
