#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

class FontCache;
class Label3D;
class Node3D;
class Particles;
class Renderer;

// The bubble scene's passing effects: spark bursts, rising and fading text popups, the win
// confetti, and the 3D labels they and the next-ball caption are made of. Without 3D texts
// (headless) labels and popups are simply left out.
class BubbleEffects {
public:
    static constexpr float SPARK_LIFE = 1.0f;
    static constexpr float CONFETTI_LIFE = 4.0f;
    static constexpr float POPUP_LIFE = 1.6f;

    // `fonts` and `renderer` may be null: no 3D texts then.
    BubbleEffects(Node3D& scene, FontCache* fonts, Renderer* renderer);

    bool has_labels() const { return _fonts && _renderer; }
    // A camera-facing label of `px` pixel text in the scene, or null without 3D texts.
    Label3D* label3d(const std::string& text, int px);
    void spark(glm::vec3 pos, glm::vec3 color, int n);
    void popup(const std::string& text, glm::vec3 pos, glm::vec3 color, int px);
    void confetti();
    // Ages popups and emitters, removing the finished ones.
    void animate(float delta);

    size_t popup_count() const { return _popups.size(); }
    size_t emitter_count() const { return _emitters.size(); }
    // A popup's opacity and scale at an age, as the animation draws them.
    static float popup_alpha(float age);
    static float popup_scale(float age);

private:
    struct Popup {
        NodeRef<Label3D> node;
        glm::vec3 color{1.0f};
        float t = 0.0f;
    };
    struct Emitter {
        NodeRef<Particles> node;
        float left = 0.0f;
    };
    Particles* _emitter(glm::vec3 pos, float life);
    MaterialPtr _dot_material();

    NodeRef<Node3D> _scene;
    FontCache* _fonts;
    Renderer* _renderer;
    std::vector<Popup> _popups;
    std::vector<Emitter> _emitters;
    MaterialPtr _sparks;
    MaterialPtr _paper;
    TextureHandle _dot;
};
