/*
 * Turns a snapshot of the lobby's facts into the info line, rows and hint for the current stage.
 * It keeps no state and calls nothing but the given translator, so the same facts and translator
 * results give the same texts. Templates are translated first and filled afterwards, which keeps
 * names, codes and addresses out of the lookup. A row's id tells the screen what a choice means,
 * whatever the language of its text.
 */
#include "frontend/lobby_text.h"

#include <algorithm>

#include "round/show/roster_tables.h"

namespace {

constexpr std::string_view CHOOSE_INFO =
    "Acasa: toate consolele pe acelasi WiFi; una creeaza jocul.\nOnline: creezi o camera si le dai prietenilor codul.";
constexpr std::string_view START_HINT = "Start = show  Y = turneu  B = petrecere  Stg/Dr = echipa  Select = inchide";
constexpr std::string_view LEADER_HINT = "Start = show  Y = turneu  B = petrecere  Stg/Dr = echipa  Select = iesi";
constexpr std::string_view TEAM_HINT = "Stanga/Dreapta = echipa   Select = iesi";
// The leading spaces set this off from the player count, since it is appended to the same info
// line.
constexpr std::string_view BOTS_ON = "   Boti: DA, pe locurile libere (Sus/Jos)";
constexpr std::string_view BOTS_OFF = "   Boti: NU, doar voi (Sus/Jos)";

// Returns null while a peer has no profile. The pointer leads into the given facts and is valid
// only as long as they are.
const PeerProfile* profile_of(const LobbyText::Facts& f, int peer) {
    for (const auto& [id, p] : f.profiles) {
        if (id == peer) return &p;
    }
    return nullptr;
}

}  // namespace

// Scans only the template, so a "%s" inside a value is copied as it is. Both placeholders take
// text: "%s  (%d jucatori)" with "A" and "3" gives "A  (3 jucatori)". A placeholder with no value
// left disappears, and any other percent sign is kept.
std::string LobbyText::fill(std::string_view text, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd')) {
            if (next < values.size()) out += values[next++];
            // Skips the placeholder's letter; the loop's own step skips the percent sign.
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The index must lie within f.players, as it is not checked here.
std::string LobbyText::player_row(const Facts& f, size_t i, bool mark_own, const Translate& tr) {
    const int peer = f.players[i];
    std::string row;
    if (const PeerProfile* p = profile_of(f, peer)) {
        row = p->name;
        // Only teams 1 and 2 get a tag. The test also keeps any other number from being used as an
        // index into TEAM_PREF.
        if (p->team == 1 || p->team == 2) row += fill("  [%s]", {tr(TEAM_PREF[static_cast<size_t>(p->team)])});
    } else {
        // Without a profile the place in the list stands in for the name: the first player becomes
        // "J1".
        row = "J" + std::to_string(i + 1);
    }
    if (!mark_own) return row;
    // A playing host is peer 1. A dedicated server has no player of its own, so no row is marked
    // there; on a joined screen the own id decides.
    const bool own = f.stage == LobbyStage::HOSTING ? (!f.dedicated && peer == 1) : peer == f.my_id;
    if (own) row += tr(" (tu)");
    return row;
}

LobbyText::Shown LobbyText::build(const Facts& f, const Translate& translate) {
    // Calling an empty std::function would throw, so a pass-through takes its place.
    const Translate tr = translate ? translate : [](std::string_view s) { return std::string(s); };
    Shown s;
    auto player_rows = [&] {
        for (size_t i = 0; i < f.players.size(); ++i) s.rows.push_back({player_row(f, i, true, tr), ""});
    };
    const std::string count = std::to_string(f.players.size());
    const std::string bots = tr(f.no_bots ? BOTS_OFF : BOTS_ON);
    switch (f.stage) {
        case LobbyStage::CHOOSE:
            s.info = f.last_msg.empty() ? tr(CHOOSE_INFO) : f.last_msg;
            // LobbyScreen::_confirm compares these ids, so a changed id must be changed there too;
            // the texts and their order are free.
            s.rows = {{tr("Creeaza joc (acasa)"), "host"},
                      {tr("Intra intr-un joc (acasa)"), "search"},
                      {tr("Camera online noua"), "online_new"},
                      {tr("Intra cu codul camerei"), "online_code"},
                      {tr("Inapoi"), "back"}};
            s.hint = tr("Sus/Jos = alege    A = ok    Select = inapoi");
            break;
        case LobbyStage::CODE: {
            s.info = tr("Codul camerei (4 cifre):");
            std::string digits;
            for (int i = 0; i < 4; ++i) {
                const std::string d = std::to_string(f.digits[static_cast<size_t>(i)]);
                // Each digit takes three characters, with brackets at the cursor: 0471 with dpos 1
                // gives " 0 [4] 7  1 ".
                digits += i == f.dpos ? "[" + d + "]" : " " + d + " ";
            }
            s.rows = {{digits, ""}};
            s.hint = tr("Stanga/Dreapta = cifra    Sus/Jos = schimba    A = intra    Select = inapoi");
            break;
        }
        case LobbyStage::ONLINE_WAIT:
            s.info = f.wait_info;
            s.hint = tr("Select = inapoi");
            break;
        case LobbyStage::HOSTING:
            s.info = f.dedicated ? fill(tr("Camera %s (server)\nJucatori: %d/8"), {f.room_code, count})
                                 : fill(tr("Joc creat pe %s\nJucatori: %d/8"), {f.local_ip, count}) + bots;
            player_rows();
            // The room server takes no keys: its start comes from the room's leader.
            if (!f.dedicated) s.hint = tr(START_HINT);
            break;
        case LobbyStage::SEARCHING:
            s.info = f.hosts.empty() ? tr("Caut jocuri in retea...\n(pe cealalta consola alege Creeaza joc)")
                                     : tr("Jocuri gasite:");
            for (const Host& h : f.hosts) {
                // The id is the bare address, which the screen passes on to connect; the text adds
                // the player count.
                s.rows.push_back({fill(tr("%s  (%d jucatori)"), {h.address, std::to_string(h.players)}), h.address});
            }
            s.hint = tr("A = intra    Select = inapoi");
            break;
        case LobbyStage::JOINED:
            // Leaves early while no players are known, because the online text below reads player
            // 0.
            if (f.players.empty()) {
                s.info = tr("Ma conectez...");
                s.hint = tr(TEAM_HINT);
                break;
            }
            if (f.online) {
                s.info = fill(tr("CAMERA %s  -  spune codul prietenilor!\nJucatori: %d/8"), {f.room_code, count});
                // The leader sees the bot setting. The others see who will start, named by the
                // first player's row without the " (tu)" mark.
                s.info += f.leader ? bots : fill(tr("\nPorneste %s."), {player_row(f, 0, false, tr)});
                s.hint = tr(f.leader ? LEADER_HINT : TEAM_HINT);
            } else {
                s.info = fill(tr("Conectat! Jucatori: %d\nAsteapta sa porneasca host-ul."), {count});
                s.hint = tr(TEAM_HINT);
            }
            player_rows();
            break;
    }
    return s;
}
