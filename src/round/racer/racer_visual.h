#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "engine/core/node_ref.h"
#include "engine/core/random.h"
#include "engine/render/label3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles.h"
#include "engine/render/texture.h"
#include "kit/look_dict.h"
#include "round/racer/racer_visual_parts.h"

class Racer;

// How a racer is drawn: the jelly body built from its look with eyes, feet, clothes and hat under
// the pose node, the name tag, marker, shadow and dust beside it, and the per-frame visuals that
// follow what can be seen (motion, stun, effect, gum). A child of its racer; it reads the racer's
// public fields and writes only `pose.scale`, `soot` and `color` where the appearance owns them.
class RacerVisual : public Node3D {
public:
    static constexpr std::string_view NODE_NAME = "RacerVisual";
    static constexpr float EYE_R = 0.15f;
    static constexpr float PUPIL_R = 0.07f;
    static constexpr float PUPIL_MAX = 0.075f;

    RacerVisual(Racer& racer, RacerVisualOptions options);
    ~RacerVisual() override;

    // A 32 x 32 soft round spot of colour `c`: the ground shadow (black, 0.75) and the dust (white, 0.8).
    static Image shadow_image(glm::vec4 c = {0.0f, 0.0f, 0.0f, 1.0f}, float alpha = 0.75f);
    // The appearance child of a racer; null on a room server or before one was added.
    static RacerVisual* of(const Racer& racer);

    // Builds once (entering the tree calls it); a room server builds nothing.
    void build();
    bool is_built() const { return _built; }
    // The profile switch changed while the racer is shown (the character screen's preview).
    void set_googly_eyes(bool on) { _opt.googly_eyes = on; }
    Racer& racer() const { return _racer; }

    // Handles; each may read null once its node is gone.
    Node3D* visual() const { return _visual.get(); }  // the pose node, parent of costume pieces
    Node3D* form() const { return _form.get(); }
    MeshInstance* body() const { return _body.get(); }
    MeshInstance* eyes() const { return _eyes.get(); }  // all eye whites, blinking together
    MeshInstance* outfit() const { return _outfit.get(); }
    MeshInstance* shadow() const { return _shadow.get(); }
    Particles* dust() const { return _dust.get(); }
    MeshInstance* marker() const { return _marker.get(); }
    Label3D* name_tag() const { return _name_tag.get(); }
    std::span<Pupil> pupils() { return _pupils; }
    std::span<const Pupil> pupils() const { return _pupils; }
    MeshInstance* foot(int i) const { return _feet[static_cast<size_t>(i & 1)].node.get(); }
    const MaterialPtr& body_mat() const { return _body_mat; }
    float pupil_max() const { return _pupil_max; }
    float marker_y() const { return _marker_y; }
    // Feet, pupils, eye whites, outfit and hat (the hat last), and what costumes add.
    std::vector<NodeRef<Node3D>> details;

    // Effect visuals as shown now.
    int shown_fx() const { return _shown_fx; }
    std::span<const NodeRef<Node3D>> split_copies() const { return _split; }
    int flame_count() const { return static_cast<int>(_flames.size()); }
    MeshInstance* ice_block() const { return _ice.get(); }
    MeshInstance* gum() const { return _gum.get(); }
    bool is_blinking() const { return _blink_left > 0.0f; }
    bool is_dust_emitting() const;
    glm::vec3 velocity_estimate() const { return _vel; }

    void process(double delta) override;
    void physics_process(double delta) override;

protected:
    void enter_tree() override;

private:
    struct Foot {
        NodeRef<MeshInstance> node;
        glm::vec3 base{0.0f};
    };
    struct Blob {
        NodeRef<MeshInstance> node;
        glm::vec3 size{0.0f};
    };

    // Building, in order.
    void _build_body(const LookDict& look);
    void _build_eyes(const LookDict& look);
    void _build_feet();
    void _build_hat();
    void _build_tag(float h);
    void _build_shadow();
    void _build_dust();
    void _build_marker();
    MeshInstance* _sphere(Node& parent, glm::vec3 pos, glm::vec3 scale, glm::vec4 col);
    MeshInstance* _blob(Node& parent, glm::vec3 pos, glm::vec3 size, glm::vec4 col, bool unshaded);
    MeshInstance* _box(Node& parent, glm::vec3 pos, glm::vec3 size, glm::vec4 col);
    MaterialPtr _plain(glm::vec4 col);

    // The frame, in order.
    void _estimate_velocity(float delta);
    void _ground(float delta);
    void _step_feet(float delta);
    void _effects(float delta, double t);
    void _googly(float delta, double t);
    void _blink(float delta);
    void _apply_pose();

    // Effect visuals.
    void _begin_fx(int fx);
    void _end_fx(int fx);
    void _begin_split();
    void _place_split();
    void _body_colour(double t);
    void _update_gum();

    double _now() const;

    Racer& _racer;
    RacerVisualOptions _opt;
    Random _rng;
    bool _built = false;
    NodeRef<Node3D> _visual;
    NodeRef<Node3D> _form;
    NodeRef<MeshInstance> _body;
    NodeRef<MeshInstance> _eyes;
    NodeRef<MeshInstance> _outfit;
    NodeRef<MeshInstance> _shadow;
    NodeRef<Particles> _dust;
    NodeRef<MeshInstance> _marker;
    NodeRef<Label3D> _name_tag;
    std::vector<Pupil> _pupils;
    std::array<Foot, 2> _feet;
    MaterialPtr _body_mat;
    std::vector<std::pair<glm::vec4, MaterialPtr>> _plain_mats;
    TextureHandle _shadow_tex;
    TextureHandle _dust_tex;
    float _pupil_max = 0.0f;
    float _marker_y = 2.25f;

    // Frame state.
    glm::vec3 _prev_pos{0.0f};
    glm::vec3 _vel{0.0f};
    glm::vec3 _local_acc{0.0f};
    bool _was_grounded = false;
    float _dust_t = 0.0f;
    float _step_phase = 0.0f;
    float _blink_t = 0.0f;
    float _blink_left = 0.0f;
    double _clockless_t = 0.0;

    int _shown_fx = 0;
    float _fx_age = 0.0f;
    std::array<NodeRef<Node3D>, 2> _split;
    std::vector<Blob> _flames;
    NodeRef<MeshInstance> _ice;
    NodeRef<MeshInstance> _gum;
};
