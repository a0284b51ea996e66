/*
 * Decides whether a run belongs to the bubble screen and keeps the adapters that screen uses. They
 * are built once in the constructor and lent out as raw pointers, so a filled BubbleServices must
 * not be used after this object is gone.
 */
#include "app/bubble_screen.h"

#include <filesystem>

#include "app/bubble_links.h"
#include "app/bubble_score_server.h"
#include "app/racer_jellies.h"
#include "engine/core/log.h"
#include "engine/core/os.h"
#include "net/net.h"
#include "switches/game_switches.h"

bool BubbleScreen::starts_here(const Os& os, const std::string& exe_path) {
    const GameSwitches& sw = GameSwitches::of(os);
    if (sw.bubtest || sw.bubdaily || sw.bubtop || sw.bubsnap || sw.bubshot || sw.bubwin || sw.bubfire || sw.bubpost) {
        return true;
    }
    if (exe_path.empty()) return false;
    // The folder and the last extension are dropped and the rest must match exactly:
    // "bin/zibo-bule.exe" matches, "zibo-bule-2" does not.
    const std::string name = std::filesystem::path(exe_path).stem().string();
    return name == PROGRAM;
}

bool BubbleScreen::wants_pictures(const Os& os) {
    const GameSwitches& sw = GameSwitches::of(os);
    return sw.bubsnap || sw.bubshot;
}

// A size outside 64 to 4096 each side was refused, with its message, by the switch table.
std::optional<glm::ivec2> BubbleScreen::window_size(const Os& os) { return GameSwitches::of(os).window; }

bool BubbleScreen::unattended(const Os& os) { return GameSwitches::of(os).bubtest || wants_pictures(os); }

BubbleScreen::BubbleScreen(Sfx* sfx, Show& show, Gfx& gfx, Net& net, std::unique_ptr<RacerJellies> jellies,
                           double started_at)
    : _profile(std::make_unique<ShowBubbleProfile>(show)),
      _gfx(std::make_unique<GfxBubbleQuality>(gfx)),
      _jellies(std::move(jellies)),
      _started_at(started_at) {
    // Without a sound service `_sound` stays empty, and `fill` then hands out a null sound.
    if (sfx) _sound = std::make_unique<SfxBubbleSound>(*sfx);
    Net* n = &net;
    // The lambda keeps a pointer to the session, not a copy of the address, so a changed
    // `server_url` counts from the next request; `net` must outlive this object.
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
