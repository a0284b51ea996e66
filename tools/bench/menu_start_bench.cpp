// Time from the program's start to the first drawn frame of the start menu: the services made,
// the menu routed and built, one frame drawn off screen and read back. Runs a few starts in one
// process and prints each, then the best and the median; the first start also pays for loading
// the font and the drivers.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/app.h"
#include "engine/core/os.h"
#include "frontend/menu_screen.h"

namespace {

using WallClock = std::chrono::steady_clock;

double millis(WallClock::time_point a, WallClock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 50) : 5;
    const auto data = std::filesystem::temp_directory_path() / ("zibo_menu_bench_" + std::to_string(::getpid()));
    std::vector<double> totals;
    for (int i = 0; i < runs; ++i) {
        // Pictures without a display draw off screen; the menu's picture switch asks for that.
        Os os({"--menushot"}, {{"XDG_DATA_HOME", data.string()}, {"ALSOFT_DRIVERS", "null"}});
        if (const char* display = std::getenv("DISPLAY")) os.set_env("DISPLAY", display);
        const auto t0 = WallClock::now();
        App app(os, argc > 0 ? argv[0] : "");
        const auto t1 = WallClock::now();
        if (!app.start()) {
            std::printf("the program did not start\n");
            return 1;
        }
        // The menu routes the switches at the end of its first frame and builds then.
        auto built = [&app] {
            const auto* menu = dynamic_cast<const MenuScreen*>(app.tree().screen());
            return menu && menu->is_built();
        };
        for (int f = 0; f < 10 && !built(); ++f) (void)app.frame();
        if (!built()) {
            std::printf("the start menu was not built\n");
            return 1;
        }
        const auto t2 = WallClock::now();
        const Image frame = app.capture();
        const auto t3 = WallClock::now();
        totals.push_back(millis(t0, t3));
        std::printf("start %d: services %.1f ms, menu built %.1f ms, first frame %.1f ms, total %.1f ms%s\n", i + 1,
                    millis(t0, t1), millis(t1, t2), millis(t2, t3), millis(t0, t3),
                    frame.is_empty() ? " (no picture: no renderer)" : "");
    }
    std::sort(totals.begin(), totals.end());
    std::printf("start to first menu frame: best %.1f ms, median %.1f ms, worst %.1f ms (limit 300 ms)\n", totals.front(),
                totals[totals.size() / 2], totals.back());
    std::filesystem::remove_all(data);
    return 0;
}
