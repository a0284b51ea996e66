#include <cstdio>

#include "app/app.h"
#include "engine/core/os.h"
#include "switches/game_switches.h"

int main(int argc, char** argv) {
    Os os = Os::from_process(argc, argv);
    // The table needs no window: it is printed before anything opens.
    if (GameSwitches::of(os).help) {
        std::fputs(GameSwitches::help_text().c_str(), stdout);
        return 0;
    }
    App app(std::move(os), argc > 0 ? argv[0] : "");
    return app.run();
}
