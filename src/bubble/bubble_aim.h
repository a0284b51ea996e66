#pragma once

#include <optional>

#include <glm/glm.hpp>

class Camera3D;

// Screen points and the board plane through the camera: the ray of a canvas point, the canvas
// point of a world point, and the aim angle that a pointer or a sling pull asks for.
class BubbleAim {
public:
    static constexpr float SLING_BELOW = 12.0f;  // px under the cannon before a pull slings

    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 dir{0.0f, 0.0f, -1.0f};
    };
    static Ray ray(const Camera3D& cam, glm::vec2 canvas, glm::vec2 point);
    static glm::vec2 project(const Camera3D& cam, glm::vec2 canvas, glm::vec3 world);
    // The aim for a canvas point, or none when the ray runs along the board plane.
    static std::optional<float> aim_at(const Camera3D& cam, glm::vec2 canvas, glm::vec2 point, bool sling);
};
