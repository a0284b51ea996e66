/*
 * Checks the lobby's wording without a screen or a network: LobbyText::build turns a plain set of
 * Facts into an info text, rows and a hint. The helpers build a sample room and reduce rows to
 * their texts, so that a table of cases can compare complete results. The remaining tests cover
 * the translation step and the placeholder filling that build's texts depend on.
 */
#include "frontend/lobby_text.h"

#include <gtest/gtest.h>

namespace {

PeerProfile named(std::string name, int team = 0) {
    PeerProfile p;
    p.name = std::move(name);
    p.team = team;
    return p;
}

// Three players but only two profiles: player 3 stands for a peer whose profile has not arrived,
// and is shown as J3.
LobbyText::Facts room(LobbyStage stage) {
    LobbyText::Facts f;
    f.stage = stage;
    f.players = {1, 2, 3};
    f.profiles = {{1, named("ANA", 1)}, {2, named("DAN", 2)}};
    f.local_ip = "192.168.1.5";
    f.room_code = "0420";
    return f;
}

std::vector<std::string> texts(const LobbyText::Shown& s) {
    std::vector<std::string> out;
    for (const auto& r : s.rows) out.push_back(r.text);
    return out;
}

}  // namespace

// Default Facts already describe the choice stage with no message pending. The ids are checked in
// order because they, and not the translated texts, tell the rows apart.
TEST(LobbyText, ChooseOffersFiveRowsAndShowsTheStatusMessageInsteadOfItsHelp) {
    LobbyText::Facts f;
    const auto s = LobbyText::build(f);
    ASSERT_EQ(s.rows.size(), 5u);
    const std::vector<std::string> ids = {"host", "search", "online_new", "online_code", "back"};
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(s.rows[i].id, ids[i]);
    EXPECT_EQ(s.rows[0].text, "Creeaza joc (acasa)");
    EXPECT_EQ(s.info.substr(0, 6), "Acasa:");
    EXPECT_EQ(s.hint, "Sus/Jos = alege    A = ok    Select = inapoi");
    f.last_msg = "S-a pierdut conexiunea cu host-ul.";
    EXPECT_EQ(LobbyText::build(f).info, f.last_msg);
}

TEST(LobbyText, EveryStageHasItsInfoRowsAndHint) {
    struct Case {
        const char* name;
        LobbyText::Facts facts;
        std::string info;
        std::vector<std::string> rows;
        std::string hint;
    };
    auto lan_host = room(LobbyStage::HOSTING);
    auto server = room(LobbyStage::HOSTING);
    // A room server is no player, so no row gets the "(tu)" mark, although the same facts without
    // this flag mark player 1.
    server.dedicated = true;
    auto no_bots = room(LobbyStage::HOSTING);
    no_bots.no_bots = true;
    auto lan_client = room(LobbyStage::JOINED);
    // my_id decides which row is marked "(tu)"; the LAN host case leaves it at its default and
    // marks player 1.
    lan_client.my_id = 2;
    auto leader = room(LobbyStage::JOINED);
    leader.online = true;
    leader.leader = true;
    leader.my_id = 1;
    // Copied from the leader, so it stays online and differs only in role and id. Its info names
    // the leader to wait for instead of offering the bot switch.
    auto follower = leader;
    follower.leader = false;
    follower.my_id = 3;
    auto connecting = room(LobbyStage::JOINED);
    // An empty player list in the joined stage means that the connection is still being made.
    connecting.players.clear();
    LobbyText::Facts code;
    code.stage = LobbyStage::CODE;
    code.digits = {0, 4, 2, 9};
    // Places count from 0, so the brackets go around the second digit, 4. The other digits get
    // spaces instead, which keeps the width the same wherever the cursor stands.
    code.dpos = 1;
    LobbyText::Facts searching;
    searching.stage = LobbyStage::SEARCHING;
    auto found = searching;
    found.hosts = {{"192.168.1.9", 2}, {"10.0.0.3", 1}};
    const std::string start = "Start = show  Y = turneu  B = petrecere  Stg/Dr = echipa  Select = inchide";
    const std::string team = "Stanga/Dreapta = echipa   Select = iesi";
    const std::vector<Case> cases = {
        {"LAN host", lan_host, "Joc creat pe 192.168.1.5\nJucatori: 3/8   Boti: DA, pe locurile libere (Sus/Jos)",
         {"ANA  [Rosii] (tu)", "DAN  [Albastrii]", "J3"}, start},
        {"bots off", no_bots, "Joc creat pe 192.168.1.5\nJucatori: 3/8   Boti: NU, doar voi (Sus/Jos)",
         {"ANA  [Rosii] (tu)", "DAN  [Albastrii]", "J3"}, start},
        // Nobody steers a room server: no hint promises its keys.
        {"room server", server, "Camera 0420 (server)\nJucatori: 3/8", {"ANA  [Rosii]", "DAN  [Albastrii]", "J3"}, ""},
        {"LAN client", lan_client, "Conectat! Jucatori: 3\nAsteapta sa porneasca host-ul.",
         {"ANA  [Rosii]", "DAN  [Albastrii] (tu)", "J3"}, team},
        {"room leader", leader,
         "CAMERA 0420  -  spune codul prietenilor!\nJucatori: 3/8   Boti: DA, pe locurile libere (Sus/Jos)",
         {"ANA  [Rosii] (tu)", "DAN  [Albastrii]", "J3"},
         "Start = show  Y = turneu  B = petrecere  Stg/Dr = echipa  Select = iesi"},
        {"room player", follower, "CAMERA 0420  -  spune codul prietenilor!\nJucatori: 3/8\nPorneste ANA  [Rosii].",
         {"ANA  [Rosii]", "DAN  [Albastrii]", "J3 (tu)"}, team},
        {"connecting", connecting, "Ma conectez...", {}, team},
        {"code", code, "Codul camerei (4 cifre):", {" 0 [4] 2  9 "},
         "Stanga/Dreapta = cifra    Sus/Jos = schimba    A = intra    Select = inapoi"},
        {"searching", searching, "Caut jocuri in retea...\n(pe cealalta consola alege Creeaza joc)", {},
         "A = intra    Select = inapoi"},
        {"hosts found", found, "Jocuri gasite:", {"192.168.1.9  (2 jucatori)", "10.0.0.3  (1 jucatori)"},
         "A = intra    Select = inapoi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = LobbyText::build(c.facts);
        EXPECT_EQ(s.info, c.info);
        EXPECT_EQ(texts(s), c.rows);
        EXPECT_EQ(s.hint, c.hint);
    }
    // The id is the bare address, without the player count that the row's text adds, so it can
    // serve as the address to join.
    EXPECT_EQ(LobbyText::build(found).rows[1].id, "10.0.0.3");
}

TEST(LobbyText, TextsAreTranslatedBeforeTheyAreFilled) {
    auto f = room(LobbyStage::HOSTING);
    const auto s = LobbyText::build(f, [](std::string_view t) {
        // The translator is asked for the template with its placeholders still in it. If the
        // values were filled in first, the text would differ for each address and match no entry.
        if (t == "Joc creat pe %s\nJucatori: %d/8") return std::string("Game on %s\nPlayers: %d/8");
        if (t == "Rosii") return std::string("Reds");
        return std::string(t);
    });
    // The first 34 characters end just before the bot part, which is a separate text that this
    // translator returns unchanged.
    EXPECT_EQ(s.info.substr(0, 34), "Game on 192.168.1.5\nPlayers: 3/8  ");
    EXPECT_EQ(s.rows[0].text, "ANA  [Reds] (tu)");
}

TEST(LobbyText, FillTakesPlaceholdersInOrderAndToleratesOddTranslations) {
    EXPECT_EQ(LobbyText::fill("%s  (%d jucatori)", {"a", "2"}), "a  (2 jucatori)");
    // Placeholders without a value become empty, so only the two spaces between them remain after
    // the 1.
    EXPECT_EQ(LobbyText::fill("%d %d %d", {"1"}), "1  ");
    // Only %s and %d take a value here. A lone percent sign and %x stay as written, and the spare
    // value is ignored.
    EXPECT_EQ(LobbyText::fill("100% %x", {"1"}), "100% %x");
    EXPECT_EQ(LobbyText::marked("Inapoi"), "> Inapoi <");
}
