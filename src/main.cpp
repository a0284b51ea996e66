#include "app/app.h"
#include "engine/core/os.h"

int main(int argc, char** argv) {
    App app(Os::from_process(argc, argv), argc > 0 ? argv[0] : "");
    return app.run();
}
