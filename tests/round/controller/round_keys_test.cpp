// The round controller's per-frame keys and the soft textures it makes for its racers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer_visual.h"
#include "round/round_harness.h"

using namespace round_test;

namespace {

// Results screen that does nothing except report a vote as running or not, as the test sets it.
class FakeResults final : public RoundResults {
public:
    void present(Main& /*main*/) override {}
    void frame(Main& /*main*/, double /*delta*/) override {}
    bool vote_running() const override { return vote; }
    bool vote = false;
};

// A round with its own input, results screen and texture maker. The texture callback holds `this`,
// so the object must stay at its address once start() has run.
struct KeyRound {
    Input input;
    FakeResults results;
    std::vector<Image> textures;
    RoundHarness h;  // last: the round goes before the services it uses

    Main& start(bool autotest, bool client) {
        h.plan.autotest_on = autotest;
        // The client role is set before the round is built, so the round starts out as a client.
        if (client) h.session.play_client(2);
        RoundServices s = h.services();
        s.input = &input;
        s.results = &results;
        s.make_texture = [this](const Image& img) {
            // Keeps a copy of the pixels for later checks; the round itself gets only a default
            // handle.
            textures.push_back(img);
            return TextureHandle{};
        };
        auto made = std::make_unique<Main>(std::move(s));
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
        return *h.main;
    }

    // Runs one frame of the controller alone, without stepping the tree. The action is pressed
    // after begin_frame() and released after process(), so it is down for exactly that frame.
    void frame_with(std::string_view action) {
        input.begin_frame();
        input.press(action);
        h.main->process(1.0 / 60.0);
        input.release(action);
    }
};

struct KeyCase {
    const char* what;
    Main::State state;
    bool vote;
    bool autotest;
    bool client;
    const char* action;
    int menus;  // calls of `to_menu`
};

}  // namespace

// Menu normally leaves, but autotest ignores it unless a vote is running. Dive leaves only from
// the results, offline and with no vote; during a vote it belongs to the voting, and while running
// to the racing.
TEST(MainKeys, MenuAndDiveFollowTheStateTheVoteAndTheRole) {
    const std::vector<KeyCase> cases = {
        {"results: menu leaves", Main::State::RESULTS, false, false, false, "menu", 1},
        {"results: dive leaves offline", Main::State::RESULTS, false, false, false, "dive", 1},
        {"results: dive stays on a client", Main::State::RESULTS, false, false, true, "dive", 0},
        {"results: menu leaves a client", Main::State::RESULTS, false, false, true, "menu", 1},
        {"results: autotest ignores menu", Main::State::RESULTS, false, true, false, "menu", 0},
        {"results: jump is the results' own", Main::State::RESULTS, false, false, false, "jump", 0},
        {"vote: dive votes, never leaves", Main::State::RESULTS, true, false, false, "dive", 0},
        {"vote: jump votes", Main::State::RESULTS, true, false, false, "jump", 0},
        {"vote: menu leaves", Main::State::RESULTS, true, false, false, "menu", 1},
        {"vote: menu leaves in autotest too", Main::State::RESULTS, true, true, false, "menu", 1},
        {"running: menu leaves", Main::State::RUNNING, false, false, false, "menu", 1},
        {"running: autotest ignores menu", Main::State::RUNNING, false, true, false, "menu", 0},
        {"running: dive is for racing", Main::State::RUNNING, false, false, false, "dive", 0},
        {"countdown: menu leaves", Main::State::COUNTDOWN, false, false, false, "menu", 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        KeyRound k;
        Main& m = k.start(c.autotest, c.client);
        k.results.vote = c.vote;
        // Jumps straight to the state under test instead of playing a round up to it.
        m.set_state(c.state);
        k.frame_with(c.action);
        EXPECT_EQ(k.h.plan.menus, c.menus);
        EXPECT_FALSE(k.h.tree.is_quitting());
    }
}

TEST(MainKeys, QuitWorksInEveryState) {
    for (Main::State state : {Main::State::COUNTDOWN, Main::State::RUNNING, Main::State::RESULTS}) {
        for (bool vote : {false, true}) {
            KeyRound k;
            // Autotest is on because it makes the round ignore the menu key in some states; quit
            // has to work even there.
            Main& m = k.start(true, false);
            k.results.vote = vote;
            m.set_state(state);
            k.frame_with("quit");
            EXPECT_TRUE(k.h.tree.is_quitting()) << static_cast<int>(state) << " vote " << vote;
        }
    }
}

TEST(MainKeys, ShadowAndDustTexturesAreTheRacersSoftSpot) {
    KeyRound k;
    k.start(true, false);
    // One texture for the shadow, then one for the dust. The checks below rely on this order.
    ASSERT_EQ(k.textures.size(), 2u);
    struct Want {
        uint8_t rgb;
        float alpha;
    };
    // Shadow is black with a peak alpha of 0.75, dust is white with 0.8.
    const Want wants[2] = {{0, 0.75f}, {255, 0.8f}};
    for (size_t t = 0; t < 2; ++t) {
        const Image& img = k.textures[t];
        ASSERT_EQ(img.width, 32);
        ASSERT_EQ(img.height, 32);
        // Alpha falls linearly from the centre, full out to a distance of 0.375 of the radius.
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // The pixel indices run from 0 to 31, so the centre lies at 15.5, between pixels.
                // Dividing by 15.5 makes the distance 1 at the middle of each edge.
                const float d = std::hypot(x - 15.5f, y - 15.5f) / 15.5f;
                // For the shadow, pixel (15, 15) has d of about 0.05 and clamps to full, 0.75 *
                // 255 = 191.25. Pixel (26, 15) has d of about 0.68, giving 0.51 and an alpha near
                // 98. The corners go negative and clamp to 0.
                const float a = std::clamp((1.0f - d) * 1.6f, 0.0f, 1.0f) * wants[t].alpha * 255.0f;
                const uint8_t* p = img.pixel(x, y);
                ASSERT_EQ(p[0], wants[t].rgb);
                ASSERT_EQ(p[2], wants[t].rgb);
                // The stored alpha is a whole number, so a difference of up to one step is
                // allowed.
                ASSERT_NEAR(p[3], a, 1.0) << "texture " << t << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(k.textures[0].rgba, RacerVisual::shadow_image({0.0f, 0.0f, 0.0f, 1.0f}, 0.75f).rgba);
}
