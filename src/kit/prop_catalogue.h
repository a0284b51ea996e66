#pragma once

#include <cmath>
#include <numbers>

#include <glm/glm.hpp>

// Colour shifts and yaw frames shared by the prop operations of Props.
namespace prop_kit {

inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float TAU = 2.0f * PI;

inline glm::vec4 rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// The white and black of every racer look: eyes, hats, clothes, glasses.
inline constexpr glm::vec4 LOOK_WHITE{0.97f, 0.97f, 0.97f, 1.0f};
inline constexpr glm::vec4 LOOK_BLACK{0.08f, 0.08f, 0.1f, 1.0f};

inline glm::vec4 darkened(glm::vec4 c, float k) {
    return {c.r * (1.0f - k), c.g * (1.0f - k), c.b * (1.0f - k), c.a};
}

inline glm::vec4 lightened(glm::vec4 c, float k) {
    return {c.r + (1.0f - c.r) * k, c.g + (1.0f - c.g) * k, c.b + (1.0f - c.b) * k, c.a};
}

inline glm::vec3 up(float y) { return {0.0f, y, 0.0f}; }

// Forward of a yaw: +z turned toward +x.
inline glm::vec3 forward(float yaw) { return {std::sin(yaw), 0.0f, std::cos(yaw)}; }

inline glm::vec3 right_of(float yaw) { return {std::cos(yaw), 0.0f, -std::sin(yaw)}; }

// An offset turned by the yaw about the up axis.
inline glm::vec3 turned(glm::vec3 o, float yaw) { return right_of(yaw) * o.x + up(o.y) + forward(yaw) * o.z; }

// The rotation triple of a plain yaw.
inline glm::vec3 yawed(float yaw) { return {0.0f, yaw, 0.0f}; }

}  // namespace prop_kit
