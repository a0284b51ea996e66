#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/os.h"
#include "engine/core/scene_tree.h"

int main(int argc, char** argv) {
    Os os = Os::from_process(argc, argv);
    SceneTree tree;
    RealClock clock;
    MainLoop loop(tree, clock);
    tree.rng().randomize();
    zlog::info("main", "zibo starting");
    loop.set_max_fps(60);
    if (os.has("--autotest")) {
        loop.run([&] { return tree.frames() >= 60; });
    }
    return 0;
}
