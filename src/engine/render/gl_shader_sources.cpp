/*
 * Holds the GLSL that GlProgram::build() compiles behind the version line, the defines and COMMON.
 * Meshes, sky and billboards write linear light; the bright pass divides what glows by GLOW_RANGE,
 * and the final shader multiplies it back before it encodes to sRGB. The canvas shaders work on
 * the finished picture and convert nothing. Uniform names must match the strings the passes look
 * up: an unknown name yields location -1, and setting that does nothing and reports no error.
 * Attribute locations must match the vertex arrays in the same way.
 */
#include "engine/render/gl_shader_sources.h"

namespace gl_shaders {

// Shared by every stage: colours come in as sRGB; lighting, fog and blending of the scene happen
// in linear light.
const char* const COMMON = R"(
vec3 to_linear(vec3 c) {
    vec3 s = max(c, vec3(0.0));
    return mix(s / 12.92, pow((s + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), s));
}
uniform vec4 u_fog_color;  // rgb linear, a: on
uniform vec2 u_fog_range;
vec3 apply_fog(vec3 c, float dist) {
    if (u_fog_color.a < 0.5) return c;
    float f = clamp((dist - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
    return mix(c, u_fog_color.rgb, f);
}
// The glow images hold 8-bit fractions of this much light: a software rasteriser filters those
// several times faster than floating point, and soft-light glow is full at well below it.
const float GLOW_RANGE = 4.0;
)";

// Carries the position twice, in the world for light and fog and in the mesh's own space for
// triplanar detail, which therefore sticks to a moving mesh. u_vertex_color is 0 or 1 and picks
// white or the buffer's colour. With SHADOWS, each split gets its map coordinates and, separately,
// a push along the normal; mat3() drops the translation, because the push is a direction and not a
// point.
const char* const MESH_VS = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform mat3 u_normal_matrix;
uniform float u_vertex_color;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec3 v_object;
out vec3 v_object_normal;
#ifdef SHADOWS
// The sun's matrices are affine, so the map coordinates interpolate exactly across a triangle;
// the push along the normal is kept apart so that back faces can turn it round.
uniform mat4 u_shadow_matrix[2];
uniform vec2 u_normal_offset;
out vec3 v_shadow[2];
out vec3 v_shadow_push[2];
#endif
void main() {
    vec4 w = u_model * vec4(a_position, 1.0);
    v_world = w.xyz;
    v_normal = u_normal_matrix * a_normal;
    v_color = mix(vec4(1.0), a_color, u_vertex_color);  // the buffers hold linear colours
    v_uv = a_uv;
    v_object = a_position;
    v_object_normal = a_normal;
#ifdef SHADOWS
    vec3 n = normalize(v_normal);
    for (int i = 0; i < 2; ++i) {
        v_shadow[i] = (u_shadow_matrix[i] * w).xyz;
        v_shadow_push[i] = mat3(u_shadow_matrix[i]) * (n * u_normal_offset[i]);
    }
#endif
    gl_Position = u_view_proj * w;
}
)";

// Works out the base colour, then light, then fog; UNSHADED skips only the light. Shadows fade
// over the last tenth of their range: with last = 50 and d = 47.5, fade is 2.5 / 5 = 0.5. With one
// tap, pixel (1, 0) has b1 = 2 and b2 = 0, so it uses the far split once far_share exceeds 8.5 /
// 16. Roughness 1 gives shininess 0; at roughness 0 the floor of 0.03 on a limits it to about 2220
// and avoids a division by zero. Back faces turn both the normal and the shadow push round.
const char* const MESH_FS = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec3 v_object;
in vec3 v_object_normal;
out vec4 o_color;
uniform vec4 u_albedo;
uniform vec3 u_camera_pos;
uniform vec3 u_camera_forward;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec4 u_surface;  // roughness, metallic, specular, rim
uniform float u_rim_tint;
#ifdef TEXTURED
uniform sampler2D u_texture;
#endif
#ifdef TRIPLANAR
uniform sampler2D u_triplanar;
uniform vec2 u_triplanar_params;  // scale, sharpness
#endif
#ifdef SHADOWS
uniform sampler2DShadow u_shadow_map;
uniform vec4 u_splits;  // end of split 0, end of split 1, blend zone, split count
uniform vec2 u_shadow_texel;
uniform vec3 u_shadow_color;
in vec3 v_shadow[2];
in vec3 v_shadow_push[2];

float shadow_tap(vec3 s) {
#ifdef ONE_TAP_SHADOWS
    float v = texture(u_shadow_map, s);
#else
    vec2 t = u_shadow_texel * 0.5;
    float v = texture(u_shadow_map, vec3(s.xy + vec2(-t.x, -t.y), s.z));
    v += texture(u_shadow_map, vec3(s.xy + vec2(t.x, -t.y), s.z));
    v += texture(u_shadow_map, vec3(s.xy + vec2(-t.x, t.y), s.z));
    v += texture(u_shadow_map, vec3(s.xy + vec2(t.x, t.y), s.z));
    v *= 0.25;
#endif
    return s.z >= 1.0 ? 1.0 : v;
}

// Straight-line code: a software rasteriser runs both sides of a branch anyway, so each split is
// looked up once and the blend zone only weighs the two (one-tap: one lookup in all).
float sun_visibility(float side) {
    float d = dot(v_world - u_camera_pos, u_camera_forward);
    bool two = u_splits.w > 1.5;
    float last = two ? u_splits.y : u_splits.x;
    float fade = clamp((last - d) / (0.1 * last), 0.0, 1.0);
    float far_share = 0.0;
    if (two) {
        far_share = d >= u_splits.x ? 1.0 : clamp((d - (u_splits.x - u_splits.z)) / max(u_splits.z, 0.001), 0.0, 1.0);
    }
#ifdef ONE_TAP_SHADOWS
    // One lookup a pixel: across the blend zone a 4x4 ordered dither gives each split its share
    // of the pixels instead of weighing two lookups.
    vec2 p = floor(gl_FragCoord.xy);
    vec2 q1 = mod(p, 2.0), q2 = mod(floor(p * 0.5), 2.0);
    float b1 = q1.x * 2.0 + q1.y * 3.0 - q1.x * q1.y * 4.0, b2 = q2.x * 2.0 + q2.y * 3.0 - q2.x * q2.y * 4.0;
    bool far_split = far_share > (b1 * 4.0 + b2 + 0.5) / 16.0;
    float v = shadow_tap(far_split ? v_shadow[1] + side * v_shadow_push[1] : v_shadow[0] + side * v_shadow_push[0]);
#else
    float v = 0.0;
    if (far_share < 1.0) v += shadow_tap(v_shadow[0] + side * v_shadow_push[0]) * (1.0 - far_share);
    if (far_share > 0.0) v += shadow_tap(v_shadow[1] + side * v_shadow_push[1]) * far_share;
#endif
    return d >= last ? 1.0 : mix(1.0, v, fade);
}
#endif

void main() {
    vec4 base = u_albedo * v_color;
#ifdef TEXTURED
    vec4 t = texture(u_texture, v_uv);
    base *= vec4(to_linear(t.rgb), t.a);
#endif
#ifdef TRIPLANAR
    vec3 w = pow(abs(normalize(v_object_normal)), vec3(u_triplanar_params.y));
    w /= max(w.x + w.y + w.z, 0.0001);
    vec3 p = v_object * u_triplanar_params.x;
    vec3 tri = texture(u_triplanar, p.zy).rgb * w.x + texture(u_triplanar, p.xz).rgb * w.y +
               texture(u_triplanar, p.xy).rgb * w.z;
    base.rgb *= to_linear(tri);
#endif
    vec3 color;
#ifdef UNSHADED
    color = base.rgb;
#else
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(u_camera_pos - v_world);
    vec3 l = u_sun_dir;
    float ndl = max(dot(n, l), 0.0);
    vec3 sun = u_sun_color;
#ifdef SHADOWS
    sun *= mix(u_shadow_color, vec3(1.0), sun_visibility(gl_FrontFacing ? 1.0 : -1.0));
#endif
    float roughness = u_surface.x;
    float metallic = u_surface.y;
    vec3 f0 = mix(vec3(0.08 * u_surface.z), base.rgb, metallic);
    vec3 h = normalize(l + v);
    float a = max(roughness * roughness, 0.03);
    float shininess = 2.0 / (a * a) - 2.0;
    float spec = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.1327;
    float f1 = 1.0 - max(dot(h, v), 0.0), f2 = f1 * f1;  // to the 5th, without pow's exp and log
    vec3 fresnel = f0 + (1.0 - f0) * (f2 * f2 * f1);
    color = base.rgb * (1.0 - metallic) * (u_ambient + sun * ndl) + f0 * u_ambient + fresnel * spec * sun * ndl;
#ifdef RIM
    float rim = pow(1.0 - max(dot(n, v), 0.0), max(1.0, (1.0 - roughness) * 16.0));
    color += rim * u_surface.w * mix(vec3(1.0), base.rgb, u_rim_tint) * sun;
#endif
#endif
    o_color = vec4(apply_fog(color, length(v_world - u_camera_pos)), base.a);
}
)";

// Reads the position alone, at the same location as MESH_VS, so a mesh's vertex array can serve
// both. The brackets make it two matrix-times-vector products, which cost less per vertex than
// multiplying the matrices first.
const char* const DEPTH_VS = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_light_view_proj;
void main() { gl_Position = u_light_view_proj * (u_model * vec4(a_position, 1.0)); }
)";

// Empty on purpose: the rasteriser writes the depth by itself, and there is no colour to put out.
// GlProgram::build() still needs a source for this stage.
const char* const DEPTH_FS = R"(
void main() {}
)";

// One triangle over the whole target; v_uv runs 0 to 1 with y up.
const char* const FULLSCREEN_VS = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The sky is a vertical gradient: a strip of SKY_BANDS bands over the whole target (the program
// is built with the define), each edge's colour looked up and made linear once per vertex, so
// the pixels only interpolate.
const char* const SKY_VS = R"(
uniform sampler2D u_sky;
out vec3 v_color;
void main() {
    float t = clamp(float(gl_VertexID / 2) / float(SKY_BANDS), 0.0, 1.0);  // from the top down
    v_color = to_linear(textureLod(u_sky, vec2(0.5, t), 0.0).rgb);
    // On the far plane: drawn after the opaque meshes, only where none is.
    gl_Position = vec4((gl_VertexID & 1) == 0 ? -1.0 : 1.0, 1.0 - 2.0 * t, 1.0, 1.0);
}
)";

// The colour arrives linear, so the blend between two band edges happens in linear light. Fog is
// not applied: the sky has no distance.
const char* const SKY_FS = R"(
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

// Positions arrive in world space, already turned and placed, so there is no model matrix here.
// Vertex colours are sRGB, unlike those of MESH_VS, and are made linear before they are
// interpolated; alpha is a plain fraction and stays as it is.
const char* const BILLBOARD_VS = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
    v_uv = a_uv;
    v_color = vec4(to_linear(a_color.rgb), a_color.a);
    v_world = a_position;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// Texture and vertex colour are multiplied in linear light, and fog changes the colour but not the
// alpha. Example for the fog: from 10 to 50, a pixel at distance 30 is (30 - 10) / 40 = 0.5 fog
// colour. A pixel is dropped only when its alpha lies below the cut, so a cut of 0 keeps even
// fully clear ones.
const char* const BILLBOARD_FS = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
out vec4 o_color;
uniform sampler2D u_texture;
uniform vec3 u_camera_pos;
uniform float u_alpha_cut;  // opaque quads: cut out instead of blending
void main() {
    vec4 t = texture(u_texture, v_uv);
    vec4 c = v_color * vec4(to_linear(t.rgb), t.a);
    if (c.a < u_alpha_cut) discard;
    o_color = vec4(apply_fog(c.rgb, length(v_world - u_camera_pos)), c.a);
}
)";

// Keeps the light above the threshold, times the strength, and adds the bloom share of the whole
// colour, so dim parts glow only if bloom is above 0. With threshold 1, strength 1 and bloom 0, a
// value of 3 gives (3 - 1) / 4 = 0.5. Results above 1 are cut off by the 8-bit target, so glow
// light beyond GLOW_RANGE is lost.
const char* const BRIGHT_FS = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_source;
uniform vec3 u_params;  // threshold, strength, bloom
void main() {
    vec3 c = texture(u_source, v_uv).rgb;
    o_color = vec4((max(c - vec3(u_params.x), vec3(0.0)) * u_params.y + c * u_params.z) / GLOW_RANGE, 1.0);
}
)";

// TAPS bilinear taps along u_step (see BlurTap).
const char* const BLUR_FS = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_source;
uniform vec2 u_step;  // one source texel along the blur direction
uniform vec2 u_taps[TAPS];  // offset in texels, weight
void main() {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < TAPS; ++i) sum += texture(u_source, v_uv + u_step * u_taps[i].x).rgb * u_taps[i].y;
    o_color = vec4(sum, 1.0);
}
)";

// Built with FILMIC, GLOW (with SOFT_LIGHT, else added) and ADJUST as the environment asks:
// a software rasteriser runs every line, branches on uniforms included.
const char* const POST_FS = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_scene;
uniform sampler2D u_glow_a;
uniform sampler2D u_glow_b;
uniform vec2 u_tone;    // exposure, 1 / filmic(white)
uniform float u_glow;   // intensity
uniform vec2 u_adjust;  // saturation, contrast

vec3 filmic(vec3 x) {
    const float A = 0.22, B = 0.30, C = 0.10, D = 0.20, E = 0.01, F = 0.30;
    return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}

vec3 to_srgb(vec3 c) {
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

vec3 soft_light(vec3 base, vec3 blend) {
    return mix(base - (1.0 - 2.0 * blend) * base * (1.0 - base),
               base + (2.0 * blend - 1.0) * (sqrt(base) - base), step(vec3(0.5), blend));
}

void main() {
    vec3 c = max(texture(u_scene, v_uv).rgb, vec3(0.0));
#ifdef GLOW
    vec3 g = (texture(u_glow_a, v_uv).rgb + texture(u_glow_b, v_uv).rgb) * (GLOW_RANGE * u_glow);
#ifndef SOFT_LIGHT
    c += g;
#endif
#endif
    c *= u_tone.x;
#ifdef FILMIC
    c = filmic(c) * u_tone.y;
#endif
    c = clamp(c, 0.0, 1.0);
#if defined(GLOW) && defined(SOFT_LIGHT)
    c = soft_light(c, clamp(g, 0.0, 1.0) * 0.5 + 0.5);
#endif
    c = to_srgb(c);
#ifdef ADJUST
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(luma), c, u_adjust.x);
    c = (c - 0.5) * u_adjust.y + 0.5;
#endif
    o_color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Canvas positions count from the top left with y down, hence the minus on y. On a 1280 by 720
// canvas, (320, 180) becomes (-0.5, 0.5), a quarter in from the left and from the top.
const char* const CANVAS_VS = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_canvas_size;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    vec2 p = a_position / u_canvas_size * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
}
)";

// Multiplies the colours as they are stored, without to_linear(), because the target already holds
// the sRGB picture. Converting here would make canvas colours come out darker than given. Fog does
// not reach the canvas either.
const char* const CANVAS_FS = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_texture;
void main() { o_color = v_color * texture(u_texture, v_uv); }
)";

}  // namespace gl_shaders
