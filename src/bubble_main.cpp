/*
 * Builds the game from the process's arguments and returns its run result as the exit code.
 */
#include "bubble/bubble_standalone.h"
#include "engine/core/os.h"

int main(int argc, char** argv) {
    BubbleStandalone game(Os::from_process(argc, argv), argc > 0 ? argv[0] : "");
    return game.run();
}
