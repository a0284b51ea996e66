#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/physics_fixture.h"

namespace {

// Areas of every kind quick_overlap answers (boxes and cylinders, upright, turned and tilted,
// one turning like a wheel) and racers walking through them on lines at several heights, some
// crouched. The same walk with the quick answers and without must give the same entries and
// exits, step for step.
struct QuickScene : PhysicsScene {
    std::vector<Area*> areas;
    std::vector<CharacterBody*> racers;
    std::vector<std::string> log;
    int step = 0;

    Area* area(const std::string& name, glm::vec3 at, glm::vec3 rotation) {
        auto* a = tree.root().make_child<Area>(world, name);
        a->set_position(at);
        a->set_rotation(rotation);
        a->on_body_entered = [this, name](Node& n) { log.push_back(std::to_string(step) + " " + name + "+" + n.name()); };
        a->on_body_exited = [this, name](Node& n) { log.push_back(std::to_string(step) + " " + name + "-" + n.name()); };
        areas.push_back(a);
        return a;
    }
};

constexpr int STEPS = 160;
constexpr int RACERS = 6;

std::vector<std::string> walk(bool quick, bool reuse, uint64_t& answered) {
    QuickScene s;
    s.area("box", {0, 0.5f, 0}, {0, 0.3f, 0})->add_box({1.5f, 0.5f, 1.0f});
    s.area("tilted", {0, 1.0f, 6}, {0.35f, 0.8f, 0.2f})->add_box({1.0f, 0.8f, 1.2f});
    s.area("thin", {0, 0.05f, 12}, {0, 0, 0})->add_box({2.0f, 0.05f, 0.6f});
    s.area("disc", {0, 0.4f, 18}, {0, 0, 0})->add_cylinder(2.2f, 1.0f);
    s.area("leaning", {0, 1.0f, 24}, {0.4f, 0, 0.25f})->add_cylinder(1.0f, 2.0f);
    Area* wheel = s.area("wheel", {0, 0.4f, 30}, {0, 0, 0});
    wheel->add_cylinder(3.0f, 1.0f);
    for (Area* a : s.areas) {
        a->set_quick_tests(quick);
        a->set_reuse_tests(reuse);
    }
    for (int i = 0; i < RACERS; ++i) {
        s.racers.push_back(s.character({-2.5f + static_cast<float>(i), 0, -3}, ("r" + std::to_string(i)).c_str()));
    }
    for (s.step = 0; s.step < STEPS; ++s.step) {
        const float t = static_cast<float>(s.step);
        wheel->set_rotation({0, 0.07f * t, 0});
        for (int i = 0; i < RACERS; ++i) {
            const float fi = static_cast<float>(i);
            CharacterBody* r = s.racers[static_cast<size_t>(i)];
            // Each racer on its own line, speed and height; some stand still for a while.
            const bool resting = i == 2 && s.step > 40 && s.step < 80;
            const float z = -3.0f + t * (0.23f + 0.011f * fi);
            const float x = -2.6f + 1.03f * fi + 0.4f * std::sin(0.1f * t + fi);
            const float y = -0.9f + 0.37f * fi + 0.2f * std::sin(0.05f * t);
            if (!resting) {
                r->set_position({x, y, z});
                r->update_transform();
            }
            if (i % 3 == 1) r->set_crouched((s.step / 9) % 2 == 1);
        }
        s.world.sync();
    }
    answered = 0;
    for (Area* a : s.areas) answered += a->quick_answers();
    return s.log;
}

TEST(AreaQuickTests, SameEntriesAndExitsWithAndWithoutQuickAnswers) {
    uint64_t quick_on = 0;
    uint64_t quick_off = 0;
    uint64_t quick_fresh = 0;
    const std::vector<std::string> off = walk(false, true, quick_off);
    const std::vector<std::string> on = walk(true, true, quick_on);
    const std::vector<std::string> fresh = walk(true, false, quick_fresh);
    EXPECT_EQ(on, off);
    EXPECT_EQ(fresh, off);
    EXPECT_EQ(quick_off, 0u);
    EXPECT_GT(quick_on, 200u);
    EXPECT_GT(quick_fresh, quick_on);
    // The walk goes through every area.
    for (const char* name : {"box+", "tilted+", "thin+", "disc+", "leaning+", "wheel+"}) {
        EXPECT_TRUE(std::any_of(off.begin(), off.end(), [&](const std::string& e) { return e.find(name) != std::string::npos; }))
            << name;
    }
}

}  // namespace
