#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/core/value.h"

class Clock;
class DataDir;
class DirectionalLight;
class FontCache;
class Input;
class BallMeshes;
class Node;
class Node3D;
class Os;
class Random;
class Renderer;
struct Environment;

// Where the bubble game plugs into the program: small seams the program implements with its own
// services; a null seam (or a plain one) keeps the game whole.

// Named effects, voice lines and music.
class BubbleSound {
public:
    virtual ~BubbleSound() = default;
    virtual void play(std::string_view name, float volume_db, float pitch) = 0;
    virtual void voice(int set, std::string_view event, float volume_db, float pitch, bool important) = 0;
    virtual void play_music(std::string_view track) = 0;
};

// The player's profile as the bubble game reads it, and the experience a won level adds.
class BubbleProfile {
public:
    virtual ~BubbleProfile() = default;
    virtual std::string name() const = 0;  // "TU" until the player chose one
    virtual int color() const = 0;         // palette index 0 to 11
    virtual int skin() const = 0;          // hat 0 to 11
    virtual Value look() const = 0;        // look dictionary
    // Adds experience, saves it and gives the new experience level when it rose, else 0.
    virtual int add_xp(int64_t n) = 0;
    // Two-letter country code, or "".
    virtual std::string country() const = 0;
};

// Graphics quality: the sun, sky and material treatment of high quality, and the canvas size.
class BubbleGfx {
public:
    virtual ~BubbleGfx() = default;
    virtual bool hq() const = 0;
    // The canvas grows with the window's shape; otherwise it stays 640 x 480.
    virtual bool capable() const = 0;
    // The visible canvas (at least 640 x 480 on capable platforms).
    virtual glm::vec2 canvas_size() const = 0;
    virtual void setup_sun(DirectionalLight& /*sun*/) {}
    virtual void setup_env(Environment& /*env*/) {}
    virtual void enhance(Node& /*node*/) {}
};

// The touch layer: whether it is on, the side insets of the safe area, the orientation of a real
// touch device, and the notifications of its free finger, which the screen listens to while on.
struct TouchListener {
    std::function<void(glm::vec2)> tapped;          // canvas position of a touch-down
    std::function<void(glm::vec2)> dragged;         // movement since the last report
    std::function<void(glm::vec2, bool)> released;  // lift point, and whether the finger moved
};
class BubbleTouch {
public:
    virtual ~BubbleTouch() = default;
    // Until `unlisten`, the notifications go to `l`; the screen unlistens before it goes.
    virtual void listen(TouchListener /*l*/) {}
    virtual void unlisten() {}
    virtual bool enabled() const = 0;
    // Left and right safe-area insets on the 480-high canvas.
    virtual glm::vec2 safe_margins() const { return glm::vec2(0.0f); }
    // True on a device with a real touch screen (not touch forced by a switch).
    virtual bool real_touch_screen() const { return false; }
    virtual void set_portrait(bool /*on*/) {}
};

// A jelly for the scene: the round engine's racer with its physics off, or a plain stand-in.
struct JellySpec {
    int color = 0;  // palette index
    int skin = 0;   // hat
    Value look;
    int roster_idx = -1;
};
struct Jelly {
    NodeRef<Node3D> body;    // placed and scaled on the floor
    NodeRef<Node3D> visual;  // the drawn body: turned, squashed and leaned by the animation
};
class JellyMaker {
public:
    virtual ~JellyMaker() = default;
    virtual Jelly make(Node3D& parent, const JellySpec& spec) = 0;
    // A random look from `rng` (the screen's own generator).
    virtual Value random_look(Random& rng) = 0;
    // The floor the jellies stand on: box centre and size, collision layer 1 where it has one.
    virtual void add_floor(Node3D& /*parent*/, glm::vec3 /*centre*/, glm::vec3 /*size*/) {}
};

// The game server's score and leaderboard calls. Answers arrive on the main loop; a request id of
// 0 means the request could not start.
struct ServerReply {
    bool transferred = false;  // false: no answer (no connection, time-out, cancelled)
    int status = 0;
    std::string body;
};
class ScoreServer {
public:
    using Done = std::function<void(const ServerReply&)>;
    virtual ~ScoreServer() = default;
    // POST "/api/score" with a JSON body, time-out 8 s.
    virtual uint64_t post_score(const std::string& json_body, Done done) = 0;
    // GET "/api/top?level=%s&period=%s", time-out 8 s.
    virtual uint64_t read_top(const std::string& board, const std::string& period, Done done) = 0;
    virtual void cancel(uint64_t request) = 0;
    // The version sent with each score.
    virtual std::string version() const = 0;
};

// Everything the bubble screen is given. The references must outlive the screen; null seams
// fall back to silent or plain behaviour.
struct BubbleServices {
    BubbleServices(Input& in, const Os& o, const DataDir& d, const Clock& c, BallMeshes& m)
        : input(in), os(o), data(d), clock(c), meshes(m) {}

    Input& input;
    const Os& os;
    const DataDir& data;
    const Clock& clock;  // the program's running time; milliseconds since start
    BallMeshes& meshes;  // outlives every visit
    FontCache* fonts = nullptr;
    Renderer* renderer = nullptr;  // null or the null back end: no 3D texts
    BubbleSound* sound = nullptr;
    BubbleProfile* profile = nullptr;
    BubbleGfx* gfx = nullptr;
    BubbleTouch* touch = nullptr;
    JellyMaker* jellies = nullptr;
    ScoreServer* server = nullptr;
    // Leaves for the main menu; null quits the program (the game on its own).
    std::function<void()> to_menu;
    // Saves the screen as "shot_" + name + ".png" in the data folder.
    std::function<bool(std::string_view)> save_shot;
    // Adds the title logo at 46 px to a HUD column at (18, 2); null draws a plain title.
    std::function<void(Node&)> make_logo;
    // Creates the game's input actions; null uses the bubble game's own table of the same keys.
    std::function<void(Input&)> setup_input;
    // Today's UTC date as year, month, day; null reads the system clock.
    std::function<glm::ivec3()> today;
    double started_at = 0.0;  // the clock at program start (the test player's four minutes)
};
