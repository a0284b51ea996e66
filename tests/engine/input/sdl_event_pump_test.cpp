/*
 * Puts hand-made SDL events on SDL's queue, lets SdlEventPump::poll move them into an Input and
 * checks the actions, text, touches and quit flag that come out. A poll also starts a new frame,
 * so an edge reported after one poll is gone after the next. The tests therefore choose with care
 * which events share a poll.
 */
#include "engine/input/sdl_event_pump.h"

#include <cstring>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace {

class SdlEventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pump.open()) GTEST_SKIP() << "SDL events unavailable";
        // SDL's event queue belongs to the whole process, so events left by an earlier test or
        // posted while opening would otherwise turn up in the first poll.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        const auto jump = input.add_action("jump");
        input.bind_key(jump, Key::SPACE);
        const auto crouch = input.add_action("crouch");
        input.bind_key(crouch, Key::CONTROL);
        input.bind_key(crouch, key_for_letter('z'));
    }
    static void push_key(SDL_Keycode sym, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // Just the keycode is filled in and the scancode stays zero, so the pump has to go by what
        // the key types.
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        // SDL copies the event into its queue, so the local may go out of scope at once.
        SDL_PushEvent(&e);
    }
    Input input;
    // Declared after input, which the pump works on: input is built first and destroyed last.
    SdlEventPump pump{input};
};

}  // namespace

TEST_F(SdlEventPumpTest, KeysReachTheActionMapByWhatTheyType) {
    push_key(SDLK_SPACE, true);
    push_key(SDLK_z, true);
    pump.poll();
    EXPECT_TRUE(input.is_just_pressed("jump"));
    EXPECT_TRUE(input.is_pressed("crouch"));
    push_key(SDLK_z, false);
    push_key(SDLK_RCTRL, true);  // either Control key
    // z goes up and Control goes down within one poll; crouch is bound to both and must read as
    // held afterwards.
    pump.poll();
    EXPECT_FALSE(input.is_just_pressed("jump"));
    EXPECT_TRUE(input.is_pressed("crouch"));
}

TEST_F(SdlEventPumpTest, TypedTextAndQuitAreReported) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text field is a fixed array of 32 bytes; this letter takes two in UTF-8 plus the
    // terminator.
    std::strcpy(text.text.text, "ă");
    SDL_PushEvent(&text);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    pump.poll();
    EXPECT_EQ(input.typed_text(), "ă");
    EXPECT_TRUE(pump.quit_requested());
}

TEST_F(SdlEventPumpTest, MouseCopiesOfFingersAreDroppedAndFingersGetSmallIndices) {
    // SDL reports fingers as fractions of the window, so the size must be set before the poll: 0.5
    // * 800 = 400 and 0.25 * 600 = 150.
    input.set_window_size({800, 600});
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    // SDL's mark for mouse events it makes up from touches; if let through, one tap would count as
    // both a click and a touch.
    mouse.button.which = SDL_TOUCH_MOUSEID;
    mouse.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&mouse);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 3;
    finger.tfinger.fingerId = 912345;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SDL_PushEvent(&finger);
    // The same struct with the same finger id, so the up belongs to the down just queued.
    finger.type = SDL_FINGERUP;
    SDL_PushEvent(&finger);
    pump.poll();
    EXPECT_FALSE(input.is_mouse_down(MOUSE_LEFT));
    ASSERT_EQ(input.touch_events().size(), 2u);
    // The raw id 912345 is turned into the first small index.
    EXPECT_EQ(input.touch_events()[0].finger, 0);
    EXPECT_EQ(input.touch_events()[0].pos, glm::vec2(400.0f, 150.0f));
    EXPECT_EQ(input.touch_events()[1].phase, TouchPhase::UP);
}

TEST_F(SdlEventPumpTest, StrayFingerMotionIsIgnored) {
    SDL_Event finger{};
    finger.type = SDL_FINGERMOTION;
    // No down was sent for this finger, so there is no touch for the motion to continue.
    finger.tfinger.fingerId = 5;
    SDL_PushEvent(&finger);
    pump.poll();
    EXPECT_TRUE(input.touch_events().empty());
}

TEST_F(SdlEventPumpTest, TwinKeysHoldTheirActionUntilTheLastIsLetGo) {
    const auto restart = input.add_action("restart");
    input.bind_key(restart, Key::ENTER);
    struct Case {
        SDL_Keycode first;
        SDL_Keycode second;
        const char* action;
    };
    const Case cases[] = {
        {SDLK_LCTRL, SDLK_RCTRL, "crouch"},
        {SDLK_RCTRL, SDLK_LCTRL, "crouch"},
        {SDLK_RETURN, SDLK_KP_ENTER, "restart"},
    };
    // Both keys of a pair arrive as the same Key, so the pump has to track them apart. A row lets
    // go of both keys by its end, which leaves the shared input clear for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        push_key(c.first, true);
        push_key(c.second, true);
        pump.poll();
        EXPECT_TRUE(input.is_just_pressed(c.action));
        push_key(c.first, false);  // the other one is still down
        pump.poll();
        EXPECT_TRUE(input.is_pressed(c.action));
        EXPECT_FALSE(input.is_just_released(c.action));
        push_key(c.first, true);  // pressed again while its twin holds: no new press
        pump.poll();
        EXPECT_FALSE(input.is_just_pressed(c.action));
        // The first key was pressed again meanwhile, so it now holds the action alone; the release
        // edge must wait for its own up.
        push_key(c.second, false);
        pump.poll();
        EXPECT_TRUE(input.is_pressed(c.action));
        push_key(c.first, false);
        pump.poll();
        EXPECT_FALSE(input.is_pressed(c.action));
        EXPECT_TRUE(input.is_just_released(c.action));
        EXPECT_FALSE(input.is_key_down(c.first == SDLK_RETURN ? Key::ENTER : Key::CONTROL));
    }
}
