// Building the racer's appearance from its colour, hat, look, name and role.
#include "round/racer/racer_visual.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/label3d.h"
#include "engine/render/particles.h"
#include "engine/render/primitive_meshes.h"
#include "kit/hats.h"
#include "kit/look.h"
#include "kit/look_builders.h"
#include "kit/mesh_cache.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"

using namespace prop_kit;

namespace {

constexpr glm::vec4 PUPIL_COLOUR{0.08f, 0.08f, 0.1f, 1.0f};
constexpr glm::vec4 MARKER_COLOUR{1.0f, 0.95f, 0.2f, 1.0f};
constexpr glm::vec4 PLAYER_TAG{1.0f, 0.95f, 0.3f, 1.0f};
constexpr glm::vec4 FIGURE_DUST{0.95f, 0.9f, 0.8f, 1.0f};
constexpr float FOOT_R = 0.17f;
// Times FOOT_R this gives a scale of 0.17, 0.102 and about 0.247: flattened, and longest from
// front to back.
constexpr glm::vec3 FOOT_SHAPE{1.0f, 0.6f, 1.45f};
constexpr float SHADOW_EDGE = 1.6f;
constexpr float TAG_PIXEL = 0.02f;
constexpr int SPOT = 32;

Mesh blob_sphere() {
    Props p(Props::Options{.single = true});
    p.sphere(glm::vec3(0.0f), 0.5f, glm::vec4(1.0f), 8, 4);
    // Returned by value, so the mesh outlives the local builder.
    return *p.mesh();
}
Mesh shadow_quad() { return PrimitiveMeshes::quad(glm::vec2(SHADOW_EDGE)); }
// Pointing down, centred on its node.
Mesh marker_cone() {
    Props p(Props::Options{.single = true});
    p.cyl({0.0f, 0.225f, 0.0f}, 0.28f, 0.0f, 0.45f, glm::vec4(1.0f), 8, {PI, 0.0f, 0.0f});
    return *p.mesh();
}

// A mesh every racer shares through the round's cache; without one the part gets its own.
MeshPtr shared_mesh(MeshCache* cache, std::string_view key, Mesh (*make)()) {
    // The key alone picks the mesh, so each key must go with one generator; a second one under the
    // same key would get the first one's mesh back.
    if (cache) {
        if (MeshPtr found = cache->fetch(key)) return found;
    }
    auto made = std::make_shared<const Mesh>(make());
    // The result of storing is ignored because the new mesh is usable either way.
    if (cache) (void)cache->store(key, made);
    return made;
}

}  // namespace

RacerVisual::RacerVisual(Racer& racer, RacerVisualOptions options)
    : Node3D(std::string(NODE_NAME)), _racer(racer), _opt(std::move(options)) {
    // Both callbacks are switched off here and build() returns early, so the handles stay empty.
    if (_opt.dedicated) {
        set_processing(false);
        set_physics_processing(false);
    }
}

RacerVisual::~RacerVisual() = default;

Image RacerVisual::shadow_image(glm::vec4 c, float alpha) {
    Image img;
    img.width = SPOT;
    img.height = SPOT;
    img.rgba.resize(static_cast<size_t>(SPOT * SPOT * 4));
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // For 32 pixels the middle is 15.5, between the two central ones, which keeps the spot
    // symmetric.
    const float mid = (SPOT - 1) * 0.5f;
    for (int y = 0; y < SPOT; ++y) {
        for (int x = 0; x < SPOT; ++x) {
            const float d = glm::length(glm::vec2(x - mid, y - mid)) / mid;
            uint8_t* px = img.pixel(x, y);
            // Colour is written even where the alpha is zero, so filtering between neighbouring
            // pixels brings in no other colour at the rim.
            px[0] = byte(c.r);
            px[1] = byte(c.g);
            px[2] = byte(c.b);
            // Alpha is full out to a distance of 0.375, then fades to zero at 1. At 0.75 it is
            // 0.25 * 1.6 = 0.4, times alpha 0.75 gives 0.3. Corners lie beyond 1 and clamp to
            // zero. The alpha channel of c is not used.
            px[3] = byte(std::clamp((1.0f - d) * 1.6f, 0.0f, 1.0f) * alpha);
        }
    }
    return img;
}

RacerVisual* RacerVisual::of(const Racer& racer) {
    // Looks at direct children only and returns the first match.
    for (const auto& child : racer.children()) {
        if (auto* v = dynamic_cast<RacerVisual*>(child.get())) return v;
    }
    return nullptr;
}

void RacerVisual::enter_tree() { build(); }

void RacerVisual::build() {
    // Makes repeated calls harmless: entering the tree again does not add a second set of parts.
    if (_built || _opt.dedicated) return;
    _built = true;
    const LookDict look = Look::clean(_racer.look);
    // The cleaned look is written back so that the racer's field agrees with what is drawn.
    _racer.look = look.to_value();
    // Mixing in the roster index gives racers with the same seed different blinks and dust.
    _rng.set_seed(_opt.seed * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(_racer.roster_idx + 2));

    Node3D* visual = make_child<Node3D>("visual");
    _visual = visual;
    // Built straight into the form: the same as moving every part under it afterwards.
    _form = visual->make_child<Node3D>("form");
    // The order matters: the eyes and the dust both draw from _rng, so swapping them changes both
    // results, and the lists below need the parts to exist.
    _build_body(look);
    _build_eyes(look);
    _build_feet();
    // The small meshes that low quality hides far away: feet, pupils, eye whites, then the
    // outfit and the hat, which is always last.
    for (const Foot& f : _feet) details.emplace_back(f.node.get());
    for (const Pupil& pupil : _pupils) details.emplace_back(pupil.node.get());
    details.emplace_back(_eyes.get());
    if (MeshInstance* o = LookBuilders::outfit(*_form.get(), look)) {
        _outfit = o;
        details.emplace_back(o);
    }
    _build_hat();
    const float h = Look::height_factor(look);
    const float w = Look::width_factor(look);
    // The build proportions go on the form, not on the pose node, because _apply_pose overwrites
    // the pose node's scale every frame.
    _form.get()->set_scale({w, h, w});
    // Must be set before the marker is built. A height factor of 1.2 gives 2.25 + 0.26 = 2.51.
    _marker_y = 2.25f + (h - 1.0f) * 1.3f;
    _build_tag(h);
    _build_shadow();
    _build_dust();
    if (_racer.is_player) _build_marker();

    // Starting from the present position keeps the first velocity estimate from measuring a jump
    // from the origin.
    _prev_pos = _racer.global_position();
    _apply_pose();
}

void RacerVisual::_build_body(const LookDict& look) {
    Props p(Props::Options{.single = true});
    LookBuilders::body(p, look);
    // This material belongs to one racer, since _body_colour rewrites its albedo each frame; one
    // from _plain would recolour other parts too.
    auto mat = std::make_shared<Material>();
    mat->albedo = _racer.color;
    mat->use_vertex_color = true;
    mat->roughness = 0.35f;
    mat->specular = 0.7f;
    mat->rim = true;
    mat->rim_amount = 0.45f;
    mat->rim_tint = 0.4f;
    _body_mat = mat;
    _body = _form.get()->make_child<MeshInstance>(p.mesh(), mat, "body");
}

void RacerVisual::_build_eyes(const LookDict& look) {
    const EyeSet eyes = Eyes::eyes(look);
    Props p(Props::Options{.single = true});
    LookBuilders::eye_whites(p, eyes);
    auto* whites = _form.get()->make_child<MeshInstance>(p.mesh(), _plain(glm::vec4(1.0f)), "eyes");
    // The node sits at the first eye's height, so the blink's vertical squash closes the whites
    // about that height and not towards the feet.
    whites->set_position({0.0f, eyes.first().centre.y, eyes.first().centre.z});
    _eyes = whites;
    // Travel grows with the eye: a radius of 0.3 gives 0.15, with a pupil radius of 0.14. The
    // first eye sets the travel for all pupils.
    _pupil_max = PUPIL_MAX * eyes.first().radius / EYE_R;
    _pupils.clear();
    for (const EyeSpot& e : eyes.all()) {
        Pupil pupil;
        pupil.radius = PUPIL_R * e.radius / EYE_R;
        // The face looks along negative z; 0.87 of the radius puts the pupil's centre just inside
        // the front of the eye.
        pupil.base = e.centre + glm::vec3(0.0f, 0.0f, -0.87f * e.radius);
        pupil.node = _sphere(*_form.get(), pupil.base, glm::vec3(pupil.radius), PUPIL_COLOUR);
        _pupils.push_back(pupil);
    }
    _blink_t = static_cast<float>(_rng.randf_range(1.0, 4.0));
}

void RacerVisual::_build_feet() {
    // Taken once at build time; the frame's recolouring touches only the body material, so the
    // feet keep this shade.
    const glm::vec4 col = darkened(_racer.color, 0.42f);
    for (size_t i = 0; i < _feet.size(); ++i) {
        const float s = i == 0 ? -1.0f : 1.0f;
        // An x of 0.2 is well off the middle line, so each half of a split racer keeps one foot.
        _feet[i].base = {0.2f * s, 0.08f, -0.12f};
        _feet[i].node = _sphere(*_form.get(), _feet[i].base, FOOT_R * FOOT_SHAPE, col);
    }
}

void RacerVisual::_build_hat() {
    if (!Hats::has_hat(_racer.skin)) return;
    Props p(Props::Options{.single = true});
    Hats::add(p, _racer.skin);
    if (MeshInstance* hat = p.commit(*_form.get())) {
        hat->set_name("hat");
        details.emplace_back(hat);
    }
}

void RacerVisual::_build_tag(float h) {
    // With no name or no glyphs there is no tag, and name_tag() reads null.
    if (_racer.racer_name.empty() || !_opt.glyphs) return;
    auto* tag = make_child<Label3D>("name_tag");
    tag->set_glyphs(_opt.glyphs);
    tag->set_text(_racer.racer_name);
    tag->set_pixel_size(TAG_PIXEL);
    tag->set_color(_racer.is_player ? PLAYER_TAG : glm::vec4(1.0f));
    tag->set_billboard(true);
    // Uses the same height term as the marker, so the marker stays 0.6 above the tag for any
    // height factor.
    tag->set_position({0.0f, 1.65f + (h - 1.0f) * 1.3f, 0.0f});
    _name_tag = tag;
}

void RacerVisual::_build_shadow() {
    Main* main = _racer.main;
    // The round's texture is preferred; otherwise one is made if a maker was given, and failing
    // both the handle stays as it was.
    if (main && main->shadow_tex().is_valid()) {
        _shadow_tex = main->shadow_tex();
    } else if (_opt.make_texture) {
        _shadow_tex = _opt.make_texture(shadow_image({0.0f, 0.0f, 0.0f, 1.0f}, 0.75f));
    }
    auto mat = std::make_shared<Material>();
    mat->shading = Material::Shading::UNSHADED;
    mat->transparent = true;
    mat->two_sided = true;
    mat->casts_shadow = false;
    mat->texture = _shadow_tex;
    mat->albedo = {1.0f, 1.0f, 1.0f, _opt.hq ? 0.55f : 1.0f};
    // Parented beside the pose node, so tilt and squash do not reach it; _ground places it in
    // world terms. The mesh is shared, the material is not.
    auto* shadow = make_child<MeshInstance>(shared_mesh(_opt.meshes, "racer_shadow", shadow_quad), mat, "shadow");
    shadow->set_casts_shadow(false);
    shadow->hide();  // until the first frame finds the ground
    _shadow = shadow;
}

void RacerVisual::_build_dust() {
    Main* main = _racer.main;
    if (main && main->dust_tex().is_valid()) {
        _dust_tex = main->dust_tex();
    } else if (_opt.make_texture) {
        _dust_tex = _opt.make_texture(shadow_image(glm::vec4(1.0f), 0.8f));
    }
    const glm::vec4 colour = main && main->level() ? main->level()->dust_color : FIGURE_DUST;
    auto* dust = make_child<Particles>("dust");
    dust->set_position({0.0f, 0.1f, 0.0f});
    ParticleSettings& s = dust->settings();
    s.amount = 10;
    s.lifetime = 0.45f;
    // Particles stay in the world where they were emitted, so they trail behind a moving racer.
    s.local_coords = false;
    s.direction = {0.0f, 1.0f, 0.0f};
    s.spread = 70.0f;
    s.initial_velocity = 1.4f;
    s.velocity_random = 0.5f;
    s.gravity = {0.0f, -1.5f, 0.0f};
    s.damping = 2.0f;
    s.scale = 1.0f;
    s.scale_random = 0.5f;
    // Pairs of life fraction and size: half size at birth, full at 0.3 of the life (0.135 s),
    // nothing at the end.
    s.scale_curve = {{0.0f, 0.5f}, {0.3f, 1.0f}, {1.0f, 0.0f}};
    s.quad_size = 0.28f;
    s.color = colour;
    auto mat = std::make_shared<Material>();
    mat->shading = Material::Shading::UNSHADED;
    mat->transparent = true;
    mat->casts_shadow = false;
    mat->texture = _dust_tex;
    s.material = mat;
    dust->set_seed(_rng.next_u32());
    // Silent until _ground starts the dust timer.
    dust->set_emitting(false);
    _dust = dust;
}

void RacerVisual::_build_marker() {
    auto* marker = make_child<MeshInstance>(shared_mesh(_opt.meshes, "racer_marker", marker_cone),
                                            _plain(MARKER_COLOUR), "marker");
    marker->set_position({0.0f, _marker_y, 0.0f});
    _marker = marker;
}

MeshInstance* RacerVisual::_sphere(Node& parent, glm::vec3 pos, glm::vec3 scale, glm::vec4 col) {
    // The material comes from the shared list, so callers must not alter it on the returned node.
    auto* mi = parent.make_child<MeshInstance>(MeshCache::sphere_of(_opt.meshes), _plain(col));
    mi->set_position(pos);
    mi->set_scale(scale);
    return mi;
}

MeshInstance* RacerVisual::_blob(Node& parent, glm::vec3 pos, glm::vec3 size, glm::vec4 col, bool unshaded) {
    auto mat = std::make_shared<Material>();
    mat->albedo = col;
    mat->shading = unshaded ? Material::Shading::UNSHADED : Material::Shading::LIT;
    // Only a colour with alpha below 1 is drawn as transparent: the ice at 0.55 is, the gum at 1
    // is not.
    mat->transparent = col.a < 1.0f;
    auto* mi = parent.make_child<MeshInstance>(shared_mesh(_opt.meshes, "racer_blob", blob_sphere), mat);
    mi->set_position(pos);
    mi->set_scale(size);
    return mi;
}

MaterialPtr RacerVisual::_plain(glm::vec4 col) {
    // Colours must match exactly. Parts of one colour share a material, and changing its albedo
    // later would recolour them all while this list still filed it under the old colour.
    for (const auto& [c, m] : _plain_mats) {
        if (c == col) return m;
    }
    auto m = std::make_shared<Material>();
    m->albedo = col;
    _plain_mats.emplace_back(col, m);
    return m;
}

MeshInstance* RacerVisual::_box(Node& parent, glm::vec3 pos, glm::vec3 size, glm::vec4 col) {
    auto mat = std::make_shared<Material>();
    mat->albedo = col;
    mat->transparent = col.a < 1.0f;
    auto* mi = parent.make_child<MeshInstance>(MeshCache::cube_of(_opt.meshes), mat);
    mi->set_position(pos);
    mi->set_scale(size);
    return mi;
}
