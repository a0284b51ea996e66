/*
 * Turns the node's -z axis into a unit direction, or straight down if its length is zero.
 */
#include "engine/render/directional_light.h"

glm::vec3 DirectionalLight::direction() const {
    const glm::vec3 d = -glm::vec3(global_transform()[2]);
    const float len = glm::length(d);
    return len > 0.0f ? d / len : glm::vec3(0.0f, -1.0f, 0.0f);
}
