/*
 * Plays a LobbyScreen on one machine of a simulated network, with other machines as hosts or
 * clients and a fake HTTP service for online rooms. Tests tap actions or pass start arguments,
 * then call lan.run() to let network time pass and answer() to deliver a server reply. The outcome
 * is read from the screen's stage and texts, the machine's net, the router's counters and the
 * captured log lines. Other hosts must be listening before the screen tries to open, find or join
 * a game.
 */
#include "frontend/lobby_screen.h"

#include <filesystem>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/files/data_dir.h"
#include "engine/input/input.h"
#include "engine/ui/translator.h"
#include "net/net_fixture.h"
#include "round/show/show.h"
#include "round/show/show_router.h"

#include "frontend/lobby_rig.h"

using namespace net_test;
using namespace lobby_test;

TEST(LobbyScreen, OpensOnTheChoiceAndCyclesItsRows) {
    Lan lan;
    Rig r(lan);
    LobbyScreen& l = r.open();
    EXPECT_EQ(l.stage(), LobbyStage::CHOOSE);
    EXPECT_EQ(l.line(0), "> Creeaza joc (acasa) <");
    // Asking for a line past the five rows gives an empty text rather than an error.
    EXPECT_EQ(l.line(5), "");
    r.tap("move_fwd");
    EXPECT_EQ(l.selected(), 4) << "before the first comes the last";
    // From row 4 the first step down wraps to 0 and the second reaches 1.
    r.tap("move_back");
    r.tap("move_back");
    EXPECT_EQ(l.selected(), 1);
    EXPECT_EQ(l.line(1), "> Intra intr-un joc (acasa) <");
    r.tap("menu");
    EXPECT_EQ(r.router.menus, 1);
}

TEST(LobbyScreen, CreatingALanGameHostsAndListsThePlayers) {
    Lan lan;
    Rig r(lan);
    LobbyScreen& l = r.open();
    r.tap("jump");
    EXPECT_EQ(l.stage(), LobbyStage::HOSTING);
    EXPECT_TRUE(r.printed("NET host pe 192.168.1.20:47600"));
    EXPECT_EQ(l.info(), "Joc creat pe 192.168.1.20\nJucatori: 1/8   Boti: DA, pe locurile libere (Sus/Jos)");
    EXPECT_EQ(l.line(0), "TU (tu)");
    // In the hosting stage up and down no longer move a selection: they switch the bots, and left
    // and right change the team.
    r.tap("move_back");
    EXPECT_TRUE(r.show.no_bots());
    EXPECT_EQ(r.machine.net.last_msg, "Boti: NU (doar voi)");
    r.tap("move_right");
    EXPECT_EQ(r.show.profile().my_team, 1);
    // The host is peer 1 in its own player list. The team has to arrive there as well as in the
    // Show's profile, since the list is what the others are told.
    EXPECT_EQ(r.machine.net.peer_profile(1)->team, 1);
    EXPECT_EQ(r.machine.net.last_msg, "Echipa ta: Rosii");
    r.tap("restart");
    EXPECT_EQ(r.router.rounds, 1);
    // Starting the round closes the game to newcomers.
    EXPECT_FALSE(r.machine.net.accepting);
}

TEST(LobbyScreen, APortInUseKeepsTheChoiceWithAReason) {
    Lan lan;
    Machine& other = lan.add();
    // The other machine has to take the port first; the rig's attempt then fails and the screen
    // stays on the choice.
    ASSERT_EQ(other.net.host(), NetOpen::OK);
    Rig r(lan);
    LobbyScreen& l = r.open();
    r.tap("jump");
    EXPECT_EQ(l.stage(), LobbyStage::CHOOSE);
    EXPECT_EQ(l.info(), "Nu pot crea jocul (portul 47600 e ocupat?)");
}

TEST(LobbyScreen, SearchingListsHostsAndJoinsThePickedOne) {
    Lan lan;
    Machine& host = lan.add("192.168.1.30");
    host.show.profile = profile_named("GAZDA");
    ASSERT_EQ(host.net.host(), NetOpen::OK);
    Rig r(lan);
    LobbyScreen& l = r.open();
    r.tap("move_back");
    r.tap("jump");
    ASSERT_EQ(l.stage(), LobbyStage::SEARCHING);
    EXPECT_EQ(l.info(), "Caut jocuri in retea...\n(pe cealalta consola alege Creeaza joc)");
    // Simulated time for the host's announcement to arrive. The frame after it lets the screen
    // rebuild its list from the hosts found.
    lan.run(1.1);
    r.frame();
    EXPECT_EQ(l.info(), "Jocuri gasite:");
    EXPECT_EQ(l.line(0), "> 192.168.1.30  (1 jucatori) <");
    r.tap("jump");
    ASSERT_EQ(l.stage(), LobbyStage::JOINED);
    EXPECT_TRUE(r.printed("NET conectare la 192.168.1.30"));
    EXPECT_EQ(l.info(), "Ma conectez...");
    // The connection is still being made, so the tap is dropped: the team stays 0 and is not
    // applied later.
    r.tap("move_right");
    EXPECT_EQ(r.show.profile().my_team, 0) << "no team change before the player list";
    lan.run(0.2);
    EXPECT_EQ(l.info(), "Conectat! Jucatori: 2\nAsteapta sa porneasca host-ul.");
    EXPECT_EQ(l.line(1), "TU (tu)");
    r.tap("move_left");
    // The change from 0 to 2 has to cross the network before the host's copy of peer 2 shows it.
    lan.run(0.2);
    EXPECT_EQ(host.net.peer_profile(2)->team, 2);
    r.tap("restart");
    EXPECT_EQ(r.router.rounds, 0) << "a LAN client starts nothing";
    r.tap("menu");
    EXPECT_EQ(l.stage(), LobbyStage::CHOOSE);
    EXPECT_FALSE(r.machine.net.active());
    // The choice stage shows a pending message in place of its help, so an old one must not
    // survive leaving.
    EXPECT_TRUE(r.machine.net.last_msg.empty());
}

TEST(LobbyScreen, TheCodePadWrapsItsDigitsAndItsCursor) {
    Lan lan;
    Rig r(lan);
    LobbyScreen& l = r.open();
    for (int i = 0; i < 3; ++i) r.tap("move_back");
    r.tap("jump");
    ASSERT_EQ(l.stage(), LobbyStage::CODE);
    // Down lowers a digit and up raises it, both wrapping: 0 goes to 9 and back to 0. The cursor
    // wraps likewise, from place 0 to 3.
    r.tap("move_back");
    EXPECT_EQ(l.digits()[0], 9);
    r.tap("move_fwd");
    EXPECT_EQ(l.digits()[0], 0);
    r.tap("move_left");
    EXPECT_EQ(l.dpos(), 3);
    r.tap("move_fwd");
    EXPECT_EQ(l.line(0), " 0  0  0 [1]");
    r.tap("jump");
    EXPECT_EQ(l.stage(), LobbyStage::ONLINE_WAIT);
    EXPECT_EQ(l.info(), "Caut camera 0001...");
    ASSERT_EQ(r.machine.links.http_fake.calls.size(), 1u);
    // The code goes out as four characters with its leading zeros, 0001 and not 1.
    EXPECT_EQ(r.machine.links.http_fake.calls[0].url, std::string(Net::DEFAULT_SERVER) + "/api/rooms/0001");
    r.machine.links.http_fake.answer(0, HttpAnswer{HttpError::OK, 404, R"({"error":"no such room"})"});
    EXPECT_EQ(l.stage(), LobbyStage::CHOOSE);
    EXPECT_EQ(l.info(), "Nu exista camera 0001.");
    EXPECT_TRUE(r.printed("NET online: Nu exista camera 0001."));
}

TEST(LobbyScreen, AnAutomaticHostStartsOnceItsClientsSit) {
    Lan lan;
    Rig r(lan, {"--autotest", "--host", "--clients=1", "--cup", "--faraboti"});
    LobbyScreen& l = r.open();
    EXPECT_EQ(l.stage(), LobbyStage::HOSTING);
    EXPECT_TRUE(r.show.no_bots());
    // With --clients=1 the host waits for one client besides itself, so a frame without any must
    // not start a round.
    r.frame();
    EXPECT_EQ(r.router.rounds, 0);
    Machine& c = lan.add();
    // Joins the rig's machine at its default address. The network run seats the client, and the
    // screen's next frame sees that the number is reached.
    ASSERT_EQ(c.net.join("192.168.1.20"), NetOpen::OK);
    lan.run(0.2);
    r.frame();
    EXPECT_EQ(r.router.rounds, 1);
    EXPECT_EQ(r.show.mode(), ShowMode::CUP);
}

TEST(LobbyScreen, AnAutomaticClientJoinsTheGivenHost) {
    Lan lan;
    Machine& host = lan.add("192.168.1.30");
    ASSERT_EQ(host.net.host(), NetOpen::OK);
    Rig r(lan, {"--autotest", "--join=192.168.1.30"});
    LobbyScreen& l = r.open();
    EXPECT_EQ(l.stage(), LobbyStage::JOINED);
    lan.run(0.2);
    EXPECT_EQ(host.net.players().size(), 2u);
}

TEST(LobbyScreen, TheDedicatedStartServesARoomAndSaysSo) {
    Lan lan;
    Rig r(lan, {"--dedicated"});
    LobbyScreen& l = r.open();
    EXPECT_EQ(l.stage(), LobbyStage::HOSTING);
    // A room server asks for a lower frame rate through the callback given to the screen, which
    // the rig stores in fps.
    EXPECT_EQ(r.fps, 15);
    EXPECT_TRUE(r.machine.net.dedicated);
    EXPECT_EQ(r.machine.net.room_code, "0000");
    EXPECT_TRUE(r.printed("ZIBO dedicat gata, camera 0000 port 47700"));
    // The server itself takes no seat, so the count starts at 0, where a playing host starts at 1.
    EXPECT_EQ(l.info(), "Camera 0000 (server)\nJucatori: 0/8");
    r.tap("restart");
    EXPECT_EQ(r.router.rounds, 0) << "no key acts on the room server";
}

TEST(LobbyScreen, ADedicatedStartThatCannotListenEndsWithStatusOne) {
    Lan lan;
    Machine& taken = lan.add();
    ASSERT_EQ(taken.net.host(), NetOpen::OK);
    Rig r(lan, {"--dedicated", "--ws-port=47701", "--code=0815"});
    r.open();
    EXPECT_TRUE(r.printed("ZIBO dedicat: nu pot asculta pe 47701"));
    // With nobody there to choose again, a failed start ends the program with a status that a
    // calling script can test, instead of returning to the choice.
    EXPECT_TRUE(r.tree.is_quitting());
    EXPECT_EQ(r.tree.exit_status(), 1);
}

TEST(LobbyScreen, AnUnattendedRoomFlowNeverWaitsForEver) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // Empty when no request may be sent at all.
        std::optional<HttpAnswer> answer;
        bool refuse_after;
    };
    const Case cases[] = {
        {"a creation answer without a code", {"--autotest", "--online-new"}, HttpAnswer{HttpError::OK, 200, "{}"}, false},
        {"a status request that cannot start", {"--autotest", "--online-new"},
         HttpAnswer{HttpError::OK, 200, R"({"code":"0815"})"}, true},
        {"a code that is not four digits", {"--autotest", "--online-code=08/15"}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lan lan;
        Rig r(lan, c.args);
        r.open();
        auto& http = r.machine.links.http_fake;
        if (c.answer) {
            ASSERT_EQ(http.calls.size(), 1u);
            // Set before the answer is delivered, because the follow-up request starts while that
            // answer is being handled. Set afterwards, it would come too late to refuse it.
            http.refuse = c.refuse_after;
            http.answer(0, *c.answer);
        } else {
            EXPECT_TRUE(http.calls.empty()) << "nothing but four digits goes into a URL";
        }
        // No frame has run since opening, so each failure has to be reported and end the program
        // straight from the start or from the answer.
        EXPECT_TRUE(r.printed("NET online: Nu ma pot conecta la server."));
        EXPECT_TRUE(r.tree.is_quitting());
    }
}

TEST(LobbyScreen, AServerErrorTextIsNeverShownAsMarkup) {
    Lan lan;
    Rig r(lan);
    LobbyScreen& l = r.open();
    for (int i = 0; i < 3; ++i) r.tap("move_back");
    r.tap("jump");
    // The first jump opened the code pad; this one sends its untouched digits, 0000.
    r.tap("jump");
    ASSERT_EQ(l.stage(), LobbyStage::ONLINE_WAIT);
    // The reply carries a colour tag and a line break. A known text such as "no such room" is
    // turned into the game's own sentence, while an unknown one leaves only the status number.
    r.machine.links.http_fake.answer(0, HttpAnswer{HttpError::OK, 404, R"({"error":"[color=#ff0000]Camera\n0042"})"});
    // The server's text is none the game knows: the player reads the game's own words.
    EXPECT_EQ(l.info(), "Eroare de server (404).");
}
