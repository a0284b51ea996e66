/*
 * Draws the boulder under the rolling node: a sphere scaled by the radius, and a darker block
 * slightly taller than it that makes the turning visible.
 */
#include "hazards/boulder.h"

#include "kit/prop_catalogue.h"

void Boulder::_build_visual(glm::vec4 c) {
    Node3D* r = roll.get();
    if (!r) return;
    hazard_parts::shared_part(env(), *r, hazard_parts::sphere_mesh(env()), glm::vec3(0.0f), glm::vec3(radius), c);
    hazard_parts::shared_cube(env(), *r, glm::vec3(0.0f), glm::vec3(0.9f, 2.05f, 0.5f) * radius,
                              prop_kit::darkened(c, 0.3f));
}
