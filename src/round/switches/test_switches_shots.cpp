// The screenshot plan of a round and how a shot is saved.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/files/data_dir.h"
#include "engine/render/png_writer.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"
#include "round/switches/test_switches.h"

// Only the first shot is tested, so a place never reached holds back every
// later shot, and at most one shot fires per frame.
void TestSwitches::_shots_tick(const Main& main) {
    if (_next >= _plan.size()) return;
    const Racer* followed = main.player();
    // With no player z is 0, which is also a real position, so the flag passed to fires tells the
    // two cases apart.
    const float z = followed ? followed->global_position().z : 0.0f;
    if (!ShotPlans::fires(_plan[_next], z, followed != nullptr, main.race_time())) return;
    const std::string name = _plan[_next].name;
    // The plan moves on before the save, so a shot that fails is not tried again on the next
    // frame.
    ++_next;
    (void)_save_shot(name);
}

// Turns a bottom-up capture over in place by swapping rows from both ends inwards: with a height
// of 3, rows 0 and 2 trade places and row 1 stays.
void TestSwitches::make_upright(Image& image, bool bottom_up) {
    if (!bottom_up || image.is_empty()) return;
    const size_t row = static_cast<size_t>(image.width) * 4;
    // The swaps take their offsets from width and height, so a buffer of any other size is left as
    // it is.
    if (image.rgba.size() != row * static_cast<size_t>(image.height)) return;
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(row * top),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(row * (top + 1)),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(row * bottom));
    }
}

bool TestSwitches::_save_shot(std::string_view name) {
    // The name is recorded before any check, so _taken lists attempts, failed ones included.
    _taken.emplace_back(name);
    if (!_deps.capture) {
        zlog::warn("shots", strf("no screen to capture for %.*s", static_cast<int>(name.size()), name.data()));
        return false;
    }
    Image image = _deps.capture();
    if (image.is_empty()) {
        zlog::warn("shots", strf("empty capture for %.*s", static_cast<int>(name.size()), name.data()));
        return false;
    }
    make_upright(image, _deps.capture_bottom_up);
    if (_deps.shot_folder.empty()) {
        zlog::warn("shots", "no data folder for shots");
        return false;
    }
    const DataDir dir(_deps.shot_folder);
    const std::string path = dir.path("shot_" + std::string(name) + ".png");
    if (path.empty()) {
        zlog::warn("shots", "refusing a shot name with a path in it");
        return false;
    }
    std::error_code ec;
    // The error is dropped here: if the folder is still absent, the write below fails and the shot
    // returns false.
    std::filesystem::create_directories(dir.root(), ec);
    if (!PngWriter::write(path, image)) return false;
    zlog::console("shot " + std::string(name));
    return true;
}
