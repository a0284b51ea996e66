#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/render/frustum.h"
#include "engine/render/mesh.h"

struct RenderScene;

// Where the sun's shadow splits lie and which casters each one needs, without GL. Each split is an
// orthographic view from the sun fitted around a slice of the camera's view depth; a pixel looks
// up the split whose slice holds its depth, so a caster matters to a split only when its shadow,
// thrown along the sun, can reach that slice of the view.
class ShadowSplits {
public:
    // Casters up to this far behind a slice (toward the sun) still throw shadows into it.
    static constexpr float CASTER_REACH = 80.0f;

    struct Split {
        glm::mat4 light{1.0f};  // the sun's view-projection for this split
        Frustum light_frustum;
        Frustum receivers;  // the slice of the camera's view that looks this split up
        glm::vec3 sweep{0.0f};  // along the sun, past the far side of the light's box
        float texel_world = 0.0f;    // one map texel, m
        float normal_offset = 0.0f;  // lookups pushed this far out along the normal, m
    };

    // Fits the splits to the scene's camera for square maps of `map_size` texels; false (and no
    // splits) without a camera or sun.
    bool fit(const RenderScene& scene, float aspect, int map_size);
    int count() const { return _count; }
    const Split& split(int i) const { return _splits[static_cast<size_t>(i)]; }
    // End of split 0, end of split 1, blend zone, split count: what the lookup needs.
    glm::vec4 ranges() const { return _ranges; }
    // Whether a caster with these world bounds can shade a pixel that looks split i up.
    bool needs(int i, const Aabb& bounds) const;

private:
    static glm::mat4 _light(const RenderScene& scene, float aspect, float from, float to, int map_size,
                            float& radius, float& texel_world);

    std::array<Split, 2> _splits{};
    int _count = 0;
    glm::vec4 _ranges{0.0f};
};
