#pragma once

#include <glm/glm.hpp>

// Colours of the bubble game's effects and texts (sRGB), named by role.
namespace bubble_looks {

inline constexpr glm::vec3 WHITE{1.0f, 1.0f, 1.0f};
inline constexpr glm::vec3 GOLD{1.0f, 0.82f, 0.25f};
inline constexpr glm::vec3 PALE_YELLOW{1.0f, 0.96f, 0.62f};
inline constexpr glm::vec3 ORANGE{1.0f, 0.6f, 0.15f};
inline constexpr glm::vec3 ICE_BLUE{0.7f, 0.92f, 1.0f};
inline constexpr glm::vec3 SALMON{1.0f, 0.58f, 0.48f};
inline constexpr glm::vec3 PALE_BLUE{0.7f, 0.95f, 1.0f};  // crystals
inline constexpr glm::vec3 BOMB_GREY{0.55f, 0.55f, 0.58f};
inline constexpr glm::vec3 DANGER_RED{1.0f, 0.15f, 0.12f};

}  // namespace bubble_looks
