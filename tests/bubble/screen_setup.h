#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bubble/ball_meshes.h"
#include "bubble/bubble.h"
#include "bubble/bubble_seams.h"
#include "engine/files/data_dir.h"
#include "engine/input/input.h"
#include "screen_rig.h"

// The bubble screen headless on a virtual clock, with recording seams. Header-only.
namespace bubble_test {

// A data folder of its own per test and process, removed afterwards.
inline std::string temp_folder(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("zibo_bubble_" + std::to_string(::getpid()) + "_" + name);
    // Process ids are reused, so a folder left by an earlier run may have this name; a save in it
    // would spoil the test.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

struct FakeProfile : BubbleProfile {
    std::string who = "ANA";
    std::vector<int64_t> xp;
    int level_up = 0;
    std::string name() const override { return who; }
    int color() const override { return 0; }
    int skin() const override { return 0; }
    Value look() const override { return Value::Dict{}; }
    int add_xp(int64_t n) override {
        xp.push_back(n);
        return level_up;
    }
    std::string country() const override { return "RO"; }
};

// Never answers by itself: a test calls `done` of a recorded call when it wants the reply to
// arrive.
struct FakeServer : ScoreServer {
    struct Call {
        uint64_t id;
        std::string what;  // body of a post, or "board period" of a read
        Done done;
    };
    std::vector<Call> posts, reads;
    std::vector<uint64_t> cancelled;
    // Starts at 1 because 0 is the id that says a request did not start, as `refuse` returns.
    uint64_t next = 1;
    bool refuse = false;
    uint64_t post_score(const std::string& body, Done done) override {
        if (refuse) return 0;
        posts.push_back({next, body, std::move(done)});
        return next++;
    }
    uint64_t read_top(const std::string& board, const std::string& period, Done done) override {
        if (refuse) return 0;
        reads.push_back({next, board + " " + period, std::move(done)});
        return next++;
    }
    void cancel(uint64_t id) override { cancelled.push_back(id); }
    std::string version() const override { return "zibo-net-16"; }
};

struct FakeTouch : BubbleTouch {
    bool on = true;
    bool enabled() const override { return on; }
    void listen(TouchListener l) override {
        heard = std::move(l);
        listening = true;
    }
    void unlisten() override {
        // Dropping the callbacks makes sure that no later call reaches a screen that is gone.
        heard = {};
        listening = false;
    }
    TouchListener heard;
    bool listening = false;
};

struct FakeGfx : BubbleGfx {
    bool cap = false;
    glm::vec2 size{640.0f, 480.0f};
    bool hq() const override { return cap; }
    bool capable() const override { return cap; }
    glm::vec2 canvas_size() const override { return size; }
};

struct Screen : screen_test::ScreenRig {
    BallMeshes meshes;
    FakeProfile profile;
    FakeServer server;
    FakeGfx gfx;
    FakeTouch touch;
    Bubble* bubble = nullptr;
    int left_for_menu = 0;
    std::vector<std::string> shots;

    explicit Screen(std::vector<std::string> args, const std::string& name = "screen", bool with_touch = false)
        : ScreenRig("", std::move(args), temp_folder(name)) {
        tree.rng().set_seed(5);
        BubbleServices s{input, os, data, clock, meshes};
        s.profile = &profile;
        s.server = &server;
        s.gfx = &gfx;
        // Left unset unless asked for, which is how the tests get a screen for mouse and keys.
        if (with_touch) s.touch = &touch;
        s.to_menu = [this] { ++left_for_menu; };
        s.save_shot = [this](std::string_view n) {
            shots.emplace_back(n);
            return true;
        };
        s.today = [] { return glm::ivec3(2025, 1, 5); };
        auto screen = std::make_unique<Bubble>(std::move(s));
        // The tree takes ownership below; this pointer is good only while the screen is in it.
        bubble = screen.get();
        tree.root().add_child(std::move(screen));
    }
    ~Screen() {
        // Comes first, because the fakes are members and would be destroyed before the ScreenRig
        // base that holds the tree.
        close();
        std::error_code ec;
        // The error_code form does not throw on a file error, which in a destructor would end the
        // program.
        std::filesystem::remove_all(dir, ec);
    }

    BubbleGame& game() { return bubble->game(); }

    // One frame of `dt` seconds; `press` is held for this frame only.
    void frame(float dt = 1.0f / 60.0f, std::initializer_list<const char*> press = {}) {
        // Starts the input frame before the presses, so they belong to this frame; they are
        // released after the update.
        input.begin_frame();
        for (const char* a : press) input.press(a);
        clock.advance(dt);
        tree.frame_update(dt);
        tree.end_frame();
        for (const char* a : press) input.release(a);
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n && !tree.is_quitting(); ++i) frame(dt);
    }
};

}  // namespace bubble_test
