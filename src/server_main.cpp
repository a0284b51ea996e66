/*
 * Reads the settings, opens the server and runs it, exiting with 2 for refused settings and 1 when
 * opening fails.
 */
#include <signal.h>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "server/game_server.h"

int main(int argc, char** argv) {
    const Os os = Os::from_process(argc, argv);
    std::string why;
    const auto settings = ServerSettings::from_os(os, argc > 0 ? argv[0] : "", &why);
    if (!settings) {
        zlog::console(why);
        // Only the help text starts this way; refusals start with "unknown switch" or "--", so
        // help exits with 0.
        return why.starts_with("zibo-server:") ? 0 : 2;
    }
    // A client that goes away mid-answer must not end the server.
    signal(SIGPIPE, SIG_IGN);
    GameServer server(*settings);
    std::string error;
    if (!server.open(&error)) {
        zlog::error("server", error);
        return 1;
    }
    server.stop_on_signals();
    server.run();
    return 0;
}
