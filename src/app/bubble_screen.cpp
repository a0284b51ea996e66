#include "app/bubble_screen.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include "app/bubble_links.h"
#include "app/bubble_score_server.h"
#include "app/racer_jellies.h"
#include "engine/core/log.h"
#include "engine/core/os.h"
#include "net/net.h"

namespace {

constexpr std::array<std::string_view, 8> SWITCHES = {"--bubtest", "--bubdaily", "--bubtop",  "--bubsnap",
                                                      "--bubshot", "--bubwin",   "--bubfire", "--bubpost"};

constexpr int WINDOW_MIN = 64;
constexpr int WINDOW_MAX = 4096;

}  // namespace

bool BubbleScreen::starts_here(const Os& os, const std::string& exe_path) {
    for (const std::string_view s : SWITCHES) {
        if (os.has(s)) return true;
    }
    if (exe_path.empty()) return false;
    const std::string name = std::filesystem::path(exe_path).stem().string();
    return name == PROGRAM;
}

bool BubbleScreen::wants_pictures(const Os& os) { return os.has("--bubsnap") || os.has("--bubshot"); }

std::optional<glm::ivec2> BubbleScreen::window_size(const Os& os) {
    const auto v = os.value("--window=");
    if (!v) return std::nullopt;
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(v->c_str(), "%dx%d%c", &w, &h, &tail) == 2 && w >= WINDOW_MIN && h >= WINDOW_MIN &&
        w <= WINDOW_MAX && h <= WINDOW_MAX) {
        return glm::ivec2(w, h);
    }
    zlog::warn("bule", "ignoring --window=" + *v + " (want WxH, 64 to 4096 each)");
    return std::nullopt;
}

bool BubbleScreen::unattended(const Os& os) { return os.has("--bubtest") || wants_pictures(os); }

BubbleScreen::BubbleScreen(Sfx* sfx, Show& show, Gfx& gfx, Net& net, std::unique_ptr<RacerJellies> jellies,
                           double started_at)
    : _profile(std::make_unique<ShowBubbleProfile>(show)),
      _gfx(std::make_unique<GfxBubbleQuality>(gfx)),
      _jellies(std::move(jellies)),
      _started_at(started_at) {
    if (sfx) _sound = std::make_unique<SfxBubbleSound>(*sfx);
    Net* n = &net;
    _server = std::make_unique<BubbleScoreServer>(n->http(), [n] { return n->server_url; }, std::string(Net::VERSION));
}

BubbleScreen::~BubbleScreen() = default;

void BubbleScreen::fill(BubbleServices& s) {
    s.sound = _sound.get();
    s.profile = _profile.get();
    s.gfx = _gfx.get();
    s.jellies = _jellies.get();
    s.server = _server.get();
    s.started_at = _started_at;
}
