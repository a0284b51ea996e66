#pragma once

// How the show sequencer changes screens; the app implements it over its scene tree. Both
// switches take effect after the current frame.
class ShowRouter {
public:
    virtual ~ShowRouter() = default;
    virtual void to_round() = 0;
    virtual void to_menu() = 0;
};
