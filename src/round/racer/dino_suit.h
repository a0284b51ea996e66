#pragma once

#include <glm/glm.hpp>

class Node3D;
class Racer;
class RacerVisual;

// Dresses a built racer as a dinosaur: the suit with head, jaws, teeth and back spikes over the
// pose node, a tail the caller wags, the racer's eyes moved into the suit's face.
class DinoSuit {
public:
    static constexpr float EYES_FORWARD = 0.22f;

    // Returns the tail node (turn it about y to wag); null when the racer has no appearance
    // (a room server).
    static Node3D* dress(Racer& r, glm::vec4 c);
    static Node3D* dress(RacerVisual& v, glm::vec4 c);
};
