#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/app.h"
#include "app/room_host.h"
#include "engine/core/clock.h"
#include "engine/core/code_pages.h"
#include "engine/core/os.h"
#include "switches/game_switches.h"

namespace {

// A software GL driver allocates and frees tens of megabytes of scene memory every frame; glibc
// would hand it back to the kernel each time and fault it in again, zeroed. Kept instead.
void keep_freed_memory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    keep_freed_memory();
    Os os = Os::from_process(argc, argv);
    // The table needs no window: it is printed before anything opens.
    if (GameSwitches::of(os).help) {
        std::fputs(GameSwitches::help_text().c_str(), stdout);
        return 0;
    }
    // A room wakes 30 times a second with cold caches: its code on big pages misses less.
    if (GameSwitches::of(os).dedicated) code_pages::move_own_code();
    const std::string exe = argc > 0 ? argv[0] : "";
    if (GameSwitches::of(os).dedicated && GameSwitches::of(os).more_rooms) {
        // The orders come on the game server's pipe; a terminal's own flags are given back after.
        const int flags = fcntl(STDIN_FILENO, F_GETFL);
        fcntl(STDIN_FILENO, F_SETFL, flags | O_NONBLOCK);
        RealClock clock;
        const int status = RoomHost(std::move(os), STDIN_FILENO, RoomHost::apps(exe)).run(clock);
        if (flags >= 0) fcntl(STDIN_FILENO, F_SETFL, flags);
        return status;
    }
    App app(std::move(os), exe);
    return app.run();
}
