/*
 * Draws the 3D scene into the bound framebuffer, with a shader program chosen by the features each
 * material needs. draw() clears, draws the opaque meshes, then the sky behind them, then the
 * blended items. _draw_mesh() picks the program through _program_for() and skips uniform uploads
 * while _current and _current_material still match; code that binds another program must reset
 * _current, or the next mesh would draw with the wrong one. Texture unit 0 holds the surface
 * texture or sky, 1 the triplanar detail and 2 the shadow map.
 */
#include "engine/render/gl_scene_pass.h"

#include <string>

#include "engine/render/directional_light.h"
#include "engine/render/gl_billboards.h"
#include "engine/render/gl_mesh_buffers.h"
#include "engine/render/gl_shader_sources.h"
#include "engine/render/gl_textures.h"
#include "engine/render/label3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles.h"
#include "engine/render/render_scene.h"
#include "engine/render/renderer.h"
#include "engine/render/srgb.h"

namespace {

// Each part a material does not use is left out of its program: a software rasteriser runs
// every line of a shader, branches on uniforms included.
enum Variant { UNSHADED = 1, SHADOWS = 2, TEXTURED = 4, TRIPLANAR = 8, ONE_TAP_SHADOWS = 16, RIM = 32 };

}  // namespace

// A program with the locations of its uniforms. A uniform that the variant leaves out has location
// -1, which glUniform calls ignore, so the setters need not ask which variant they serve.
struct GlScenePass::MeshProgram {
    GlProgram program;
    uint64_t frame = 0;  // the frame its per-frame uniforms were set for
    GLint model, view_proj, normal_matrix, vertex_color, albedo, camera_pos, camera_forward, sun_dir, sun_color,
        ambient, surface, rim_tint, fog_color, fog_range, triplanar_params, shadow_matrix, splits, normal_offset,
        shadow_texel, shadow_color;

    // Turns each variant bit into a define, so a new bit needs a line here as well as an #ifdef in
    // the shader. ONE_TAP_SHADOWS has an effect only together with SHADOWS.
    bool build(int variant) {
        std::string defines;
        if (variant & UNSHADED) defines += "#define UNSHADED\n";
        if (variant & SHADOWS) defines += "#define SHADOWS\n";
        if (variant & ONE_TAP_SHADOWS) defines += "#define ONE_TAP_SHADOWS\n";
        if (variant & TEXTURED) defines += "#define TEXTURED\n";
        if (variant & TRIPLANAR) defines += "#define TRIPLANAR\n";
        if (variant & RIM) defines += "#define RIM\n";
        if (!program.build(gl_shaders::MESH_VS, gl_shaders::MESH_FS, defines)) return false;
        auto u = [this](const char* n) { return program.uniform(n); };
        model = u("u_model");
        view_proj = u("u_view_proj");
        normal_matrix = u("u_normal_matrix");
        vertex_color = u("u_vertex_color");
        albedo = u("u_albedo");
        camera_pos = u("u_camera_pos");
        camera_forward = u("u_camera_forward");
        sun_dir = u("u_sun_dir");
        sun_color = u("u_sun_color");
        ambient = u("u_ambient");
        surface = u("u_surface");
        rim_tint = u("u_rim_tint");
        fog_color = u("u_fog_color");
        fog_range = u("u_fog_range");
        triplanar_params = u("u_triplanar_params");
        shadow_matrix = u("u_shadow_matrix");
        splits = u("u_splits");
        normal_offset = u("u_normal_offset");
        shadow_texel = u("u_shadow_texel");
        shadow_color = u("u_shadow_color");
        // glUniform acts on the program in use, hence use() first. The sampler units never change,
        // so setting them once is enough; they must match the glActiveTexture calls below.
        program.use();
        glUniform1i(u("u_texture"), 0);
        glUniform1i(u("u_triplanar"), 1);
        glUniform1i(u("u_shadow_map"), 2);
        return true;
    }
};

GlScenePass::GlScenePass() = default;

GlScenePass::~GlScenePass() {
    if (_empty_vao) glDeleteVertexArrays(1, &_empty_vao);
}

bool GlScenePass::init() {
    const std::string bands = "#define SKY_BANDS " + std::to_string(gl_shaders::SKY_BANDS) + "\n";
    if (!_sky.build(gl_shaders::SKY_VS, gl_shaders::SKY_FS, bands)) return false;
    _sky.use();
    glUniform1i(_sky.uniform("u_sky"), 0);
    // The core profile refuses to draw without a vertex array, even for the sky, whose vertices
    // come from gl_VertexID alone.
    glGenVertexArrays(1, &_empty_vao);
    // The plain lit kind must work, or nothing would show.
    Material plain;
    return _program_for(plain, nullptr) != nullptr;
}

// Without a frame: the kind with neither shadows nor detail.
GlScenePass::MeshProgram* GlScenePass::_program_for(const Material& m, const Frame* frame) {
    // The bits are also the key into _programs. A lit, textured mesh without rim or triplanar
    // detail, in a frame with one-tap shadows, gets 2 + 16 + 4 = 22.
    int variant = 0;
    if (m.shading == Material::Shading::UNSHADED) {
        variant |= UNSHADED;
    } else if (frame && frame->shadow) {
        variant |= frame->soft_shadows ? SHADOWS : SHADOWS | ONE_TAP_SHADOWS;
    }
    if (m.texture.is_valid()) variant |= TEXTURED;
    if (m.triplanar.is_valid() && frame && frame->surface_detail) variant |= TRIPLANAR;
    if (m.shading == Material::Shading::LIT && m.rim && m.rim_amount > 0.0f) variant |= RIM;
    auto it = _programs.find(variant);
    if (it == _programs.end()) {
        auto p = std::make_unique<MeshProgram>();
        // A failed build is stored as null too: the meshes of that kind are skipped, and the
        // compile is not tried again every frame.
        if (!p->build(variant)) p.reset();
        it = _programs.emplace(variant, std::move(p)).first;
    }
    return it->second.get();
}

// Uploads what is the same for all meshes of a frame, once per program and frame. The program must
// be in use. draw() raises _frame_number before any mesh, so the initial 0 in a new program never
// counts as up to date.
void GlScenePass::_frame_uniforms(MeshProgram& p, const Frame& frame) {
    if (p.frame == _frame_number) return;
    p.frame = _frame_number;
    const RenderScene& s = *frame.scene;
    const Environment& env = frame.environment;
    glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, &s.view_proj[0][0]);
    glUniform3fv(p.camera_pos, 1, &s.camera_pos[0]);
    glUniform3fv(p.camera_forward, 1, &s.camera_forward[0]);
    // The scene stores the way the light travels; the shader wants the way towards the sun.
    const glm::vec3 to_sun = -s.sun_direction;
    const glm::vec3 sun = s.sun ? srgb_to_linear(s.sun->color()) * s.sun->energy() : glm::vec3(0.0f);
    glUniform3fv(p.sun_dir, 1, &to_sun[0]);
    glUniform3fv(p.sun_color, 1, &sun[0]);
    const glm::vec3 ambient = srgb_to_linear(env.ambient_color) * env.ambient_energy;
    glUniform3fv(p.ambient, 1, &ambient[0]);
    const glm::vec4 fog(srgb_to_linear(env.fog_color), env.fog_enabled ? 1.0f : 0.0f);
    glUniform4fv(p.fog_color, 1, &fog[0]);
    glUniform2f(p.fog_range, env.fog_begin, env.fog_end);
    // Unshaded programs have no shadow uniforms, even in a frame that has a shadow map.
    if (frame.shadow && p.shadow_matrix >= 0) {
        const auto& sh = *frame.shadow;
        // Uploads two matrices in one call, one for each split, so they must lie next to each
        // other in memory.
        glUniformMatrix4fv(p.shadow_matrix, 2, GL_FALSE, &sh.matrix[0][0][0]);
        glUniform4fv(p.splits, 1, &sh.splits[0]);
        glUniform2fv(p.normal_offset, 1, &sh.normal_offset[0]);
        glUniform2fv(p.shadow_texel, 1, &sh.texel[0]);
        glUniform3fv(p.shadow_color, 1, &sh.color[0]);
    }
}

// Uploads the material's values, binds its textures and sets culling. The culling stays as it is
// until the next material, so other code that changes it must make the next mesh come through here
// again.
void GlScenePass::_material_uniforms(MeshProgram& p, const Material& m, const Frame& frame) {
    const glm::vec4 albedo(srgb_to_linear(glm::vec3(m.albedo)), m.albedo.a);
    glUniform4fv(p.albedo, 1, &albedo[0]);
    glUniform1f(p.vertex_color, m.use_vertex_color ? 1.0f : 0.0f);
    glUniform4f(p.surface, glm::clamp(m.roughness, 0.0f, 1.0f), glm::clamp(m.metallic, 0.0f, 1.0f),
                glm::clamp(m.specular, 0.0f, 1.0f), m.rim ? m.rim_amount : 0.0f);
    glUniform1f(p.rim_tint, m.rim_tint);
    if (m.texture.is_valid()) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, frame.textures->name(m.texture));
    }
    if (m.triplanar.is_valid() && frame.surface_detail) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, frame.textures->name(m.triplanar));
        glUniform2f(p.triplanar_params, m.triplanar_scale, m.triplanar_sharpness);
    }
    if (m.two_sided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
}

void GlScenePass::_draw_mesh(const MeshDraw& d, const Frame& frame, bool blended) {
    const Material& m = *d.material;
    MeshProgram* p = _program_for(m, &frame);
    if (!p) return;
    if (p != _current) {
        _current = p;
        // Uniform values belong to a program, so the same material must be uploaded again after a
        // switch.
        _current_material = nullptr;
        p->program.use();
        _frame_uniforms(*p, frame);
    }
    if (&m != _current_material) {
        _current_material = &m;
        _material_uniforms(*p, m, frame);
        // Only blended draws choose their depth state by material; opaque ones keep what draw()
        // has set.
        if (blended) {
            glDepthMask(m.transparent ? GL_FALSE : GL_TRUE);
            if (m.no_depth_test) glDisable(GL_DEPTH_TEST);
            else glEnable(GL_DEPTH_TEST);
        }
    }
    // The inverse transpose keeps normals upright on unevenly scaled meshes: a scale of 2 along x
    // turns the normal (1, 1, 0) into (0.5, 1, 0). The shader brings it back to unit length.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
    glUniformMatrix4fv(p->model, 1, GL_FALSE, &d.model[0][0]);
    glUniformMatrix3fv(p->normal_matrix, 1, GL_FALSE, &normal[0][0]);
    const auto& b = frame.buffers->get(*d.mesh);
    glBindVertexArray(b.vao);
    glDrawElements(GL_TRIANGLES, b.index_count, GL_UNSIGNED_INT, nullptr);
    ++frame.counters->draw_calls;
    // Counts indices, so a vertex shared by several triangles is counted once for each use.
    frame.counters->vertices += b.index_count;
}

void GlScenePass::_draw_sky(const Frame& frame) {
    const Environment& env = frame.environment;
    if (env.background != Environment::Background::SKY || !env.sky.is_valid()) return;
    // Where the depth is still the cleared far value: a software rasteriser then fills each sky
    // pixel once instead of under every mesh.
    glEnable(GL_DEPTH_TEST);
    // The sky lies exactly on the far plane, and GL_LESS would reject it against the equal cleared
    // depth.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    _sky.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame.textures->name(env.sky));
    glBindVertexArray(_empty_vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, gl_shaders::SKY_VERTICES);
    ++frame.counters->draw_calls;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // The sky program is in use now, so the next mesh has to bind its own again.
    _current = nullptr;
}

void GlScenePass::draw(const Frame& frame) {
    ++_frame_number;
    _current = nullptr;
    _current_material = nullptr;
    const Environment& env = frame.environment;
    const glm::vec3 bg = srgb_to_linear(env.background_color);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // glClear obeys the depth mask; with writes off the old depth would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    // Without a camera there is nothing to project meshes with, so only the background or sky is
    // shown.
    if (!frame.scene->camera) {
        _draw_sky(frame);
        return;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);  // the meshes' front faces turn clockwise
    glCullFace(GL_BACK);
    if (frame.shadow) {
        // Bound once for the whole pass; the materials only touch units 0 and 1.
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, frame.shadow->texture);
    }
    for (const auto& d : frame.scene->opaque) _draw_mesh(d, frame, false);
    _draw_sky(frame);
    glEnable(GL_DEPTH_TEST);
    _draw_blended(frame);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

// Draws the items strictly in list order, since blending depends on it, and so has to switch
// between meshes and billboards as they come. Each switch drops the cached state that the other
// kind has changed.
void GlScenePass::_draw_blended(const Frame& frame) {
    const RenderScene& s = *frame.scene;
    if (s.blended.empty()) return;
    const Environment& env = frame.environment;
    const glm::vec4 fog(srgb_to_linear(env.fog_color), env.fog_enabled ? 1.0f : 0.0f);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Makes the first blended mesh set its depth state even if its material was also the last one
    // drawn.
    _current_material = nullptr;
    bool billboards = false;
    for (const auto& item : s.blended) {
        if (item.kind == BlendedDraw::Kind::MESH) {
            if (billboards) {
                billboards = false;
                // The billboards have bound their own program; without this a mesh of the earlier
                // kind would skip use().
                _current = nullptr;
            }
            _draw_mesh(s.transparent[item.index], frame, true);
            continue;
        }
        if (!billboards) {
            billboards = true;
            _current_material = nullptr;
            glDisable(GL_CULL_FACE);
            glEnable(GL_DEPTH_TEST);
            // Run once for each unbroken row of billboards, because a mesh in between replaces the
            // program and state.
            frame.billboards->begin(s, fog, {env.fog_begin, env.fog_end});
        }
        if (item.kind == BlendedDraw::Kind::PARTICLES) {
            const auto& b = s.particles[item.index];
            frame.billboards->draw_particles(*static_cast<Particles*>(b.node), b.model, *frame.textures, *frame.counters);
        } else {
            const auto& b = s.labels[item.index];
            frame.billboards->draw_label(*static_cast<Label3D*>(b.node), b.model, *frame.renderer, *frame.textures,
                                         *frame.counters);
        }
    }
}
