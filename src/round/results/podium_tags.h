#pragma once

#include <glm/glm.hpp>

class Label3D;

// The name tags of the racers on the podium: each no wider than its step, so neighbours never
// overlap, and each below the results title at the top of the screen, however tall its racer.
class PodiumTags {
public:
    static constexpr float MAX_WIDTH = 1.7f;  // a step's side; the steps stand 1.8 m apart
    static constexpr float TITLE_GAP = 4.0f;  // canvas pixels kept between the title and a tag

    // The height above the podium's top at which a point on the steps' line shows just below the
    // title, as the podium camera sees it.
    [[nodiscard]] static float ceiling();
    // Shrinks and lowers `tag` (a racer's, placed on the podium at `podium_pos`) as needed.
    static void fit(Label3D& tag, glm::vec3 podium_pos);
};
