#pragma once

// GLSL 3.30 sources of every program the GL renderer uses; GlProgram puts the version line,
// the defines and COMMON in front of each stage.
namespace gl_shaders {

extern const char* const COMMON;
extern const char* const MESH_VS;
extern const char* const MESH_FS;
extern const char* const DEPTH_VS;
extern const char* const DEPTH_FS;
extern const char* const FULLSCREEN_VS;
extern const char* const SKY_VS;
extern const char* const SKY_FS;
// Bands of the sky's strip (its program is built with this as SKY_BANDS) and its vertices, two
// per band edge.
constexpr int SKY_BANDS = 64;
constexpr int SKY_VERTICES = 2 * (SKY_BANDS + 1);
extern const char* const BILLBOARD_VS;
extern const char* const BILLBOARD_FS;
extern const char* const BRIGHT_FS;
extern const char* const BLUR_FS;
extern const char* const POST_FS;
extern const char* const CANVAS_VS;
extern const char* const CANVAS_FS;

}  // namespace gl_shaders
