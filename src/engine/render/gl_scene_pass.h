#pragma once

#include <map>
#include <memory>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/environment.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_shadow_pass.h"

class GlBillboards;
class GlMeshBuffers;
class GlTextures;
class Renderer;
struct FrameCounters;
struct Material;
struct MeshDraw;
struct RenderScene;

// The 3D image in linear light: the sky, the opaque meshes in sorted order, then the blended
// items far to near. One program per material kind, built on first use.
class GlScenePass {
public:
    struct Frame {
        const RenderScene* scene = nullptr;
        Environment environment;
        const GlShadowPass::Lookup* shadow = nullptr;  // none: no sun shadow this frame
        bool soft_shadows = true;                       // four lookups per shadow sample, else one
        bool surface_detail = true;                     // off: triplanar detail textures are left out
        GlMeshBuffers* buffers = nullptr;
        GlTextures* textures = nullptr;
        GlBillboards* billboards = nullptr;
        Renderer* renderer = nullptr;
        FrameCounters* counters = nullptr;
    };

    GlScenePass();
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    [[nodiscard]] bool init();
    // Draws into the bound framebuffer, which it clears first.
    void draw(const Frame& frame);

private:
    struct MeshProgram;
    MeshProgram* _program_for(const Material& m, const Frame* frame);
    void _frame_uniforms(MeshProgram& p, const Frame& frame);
    void _material_uniforms(MeshProgram& p, const Material& m, const Frame& frame);
    void _draw_mesh(const MeshDraw& d, const Frame& frame, bool blended);
    void _draw_sky(const Frame& frame);
    void _draw_blended(const Frame& frame);

    std::map<int, std::unique_ptr<MeshProgram>> _programs;
    GlProgram _sky;
    GLuint _empty_vao = 0;
    MeshProgram* _current = nullptr;
    const Material* _current_material = nullptr;
    uint64_t _frame_number = 0;
};
