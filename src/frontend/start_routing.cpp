#include "frontend/start_routing.h"

#include <charconv>
#include <optional>

#include "engine/core/os.h"

namespace {

// A whole number in [lo, hi], or nothing for text that is not one.
std::optional<int> whole(const std::optional<std::string>& text, int lo, int hi) {
    if (!text || text->empty()) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    if (ec != std::errc() || end != text->data() + text->size() || v < lo || v > hi) return std::nullopt;
    return v;
}

}  // namespace

StartDecision decide_start(const Os& os, bool autotest) {
    StartDecision d;
    if (os.has("--topshot")) {
        d.route = StartRoute::TOPSHOT;
    } else if (os.has("--dedicated")) {
        d.route = StartRoute::DEDICATED;
    } else if (autotest && (os.has("--host") || os.value("--join=") || os.value("--online"))) {
        d.route = StartRoute::LOBBY;
    } else if (autotest && os.has("--cup")) {
        d.route = StartRoute::CUP;
    } else if (autotest && os.has("--party")) {
        d.route = StartRoute::PARTY;
    } else if (autotest && os.value("--level=")) {
        d.route = StartRoute::SINGLE;
        d.level = *os.value("--level=");
        // Worlds outside 0..9 or unreadable numbers draw a random world.
        d.world = whole(os.value("--variant="), 0, 9).value_or(-1);
    } else if (autotest && os.value("--showcat=")) {
        d.route = StartRoute::SHOW;
        d.category = whole(os.value("--showcat="), 0, 1000).value_or(-1);
    } else if (autotest) {
        d.route = StartRoute::SHOW;
    }
    return d;
}

std::string_view MenuShotPlan::picture() const {
    if (levels) return "niveluri";
    if (settings || menu) return "meniu";
    return "";
}

MenuShotPlan menu_shots(const Os& os) {
    MenuShotPlan p;
    p.settings = os.has("--settingsshot");
    p.levels = os.has("--levelsshot");
    p.menu = os.has("--menushot");
    if (p.levels) {
        // Numbers outside the table open nothing; text that is no number is skipped.
        for (const std::string& v : os.values("--catopen=")) {
            if (const auto n = whole(v, -1000, 1000)) p.catopen.push_back(*n);
        }
    }
    return p;
}
