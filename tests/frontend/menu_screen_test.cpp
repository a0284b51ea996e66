/*
 * Runs the start menu over a real show, language, sound and graphics settings, and checks what
 * keys, touches and start-up switches make it do. MenuRig owns the services and hands the screen
 * callbacks that merely count, so opening the lobby or another screen leaves a number to check.
 * open() puts a menu in the tree and ends the frame; a test then sends actions with tap() or
 * points with tapped(), dragged() and released(), and reads shown(), the model and the counters.
 * Flags of the rig that choose callbacks must be set before open().
 */
#include "frontend/menu_screen.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/null_audio.h"
#include "engine/files/resources.h"
#include "engine/input/input.h"
#include "screen_rig.h"
#include "lang/lang.h"
#include "net/net_fixture.h"
#include "round/services/gfx.h"
#include "round/services/sfx.h"
#include "round/show/roster_tables.h"
#include "round/show/show.h"

using namespace net_test;

namespace {

// A start menu over real services in a data folder of its own; the screens it opens are counted.
struct MenuRig : screen_test::ScreenRig {
    // Without `tables` every text shows as its source text.
    explicit MenuRig(std::vector<std::string> args = {}, std::filesystem::path folder = {}, bool tables = false)
        : ScreenRig("zibo_menu", std::move(args), std::move(folder)),
          machine(lan.add()),
          resources(Resources::locate(os)),
          lang(data),
          show(data, rng, clock, os, machine.net, router, lang) {
        if (tables) lang.start(os);
        // Both read their saved settings from the data folder, so a rig over a folder used before
        // starts with the choices made there.
        sfx = std::make_unique<Sfx>(audio, resources, data, os, clock);
        gfx = std::make_unique<Gfx>(os, data);
    }
    // Closes while the rig's own members still exist. The base destructor would be too late: it
    // runs after the show, the language and the other members are gone.
    ~MenuRig() { close(); }
    // Bundles what the menu needs for one open(). The leaderboard and profile callbacks are set
    // only when the rig's flags ask for them; without one, the row shows a notice instead of
    // opening a screen.
    MenuScreen::Services services() {
        MenuScreen::Services s{input, show, os, lang};
        s.sfx = sfx.get();
        s.gfx = gfx.get();
        s.net = &machine.net;
        s.records_path = (dir / "zibo_record.cfg").string();
        // Looks at `built` when it is called. An empty set means that there is no limit, so a test
        // that wants a missing level must name the ones that exist.
        s.level_built = [this](std::string_view id) { return built.empty() || built.count(std::string(id)) > 0; };
        // Notes the name and reports success without writing a picture, so tests can check which
        // pictures were asked for and how many.
        s.save_shot = [this](std::string_view name) {
            shots.emplace_back(name);
            return true;
        };
        s.to_lobby = [this] { ++lobbies; };
        if (with_leaderboard) s.to_leaderboard = [this] { ++leaderboards; };
        if (with_profile) s.to_profile = [this] { ++profiles; };
        s.reload = [this] { ++reloads; };
        return s;
    }
    // Calling it again stands for coming back to the menu: the old screen leaves the tree and a
    // new one is built over the same services, so a profile, language or records file changed in
    // between shows up. Use the reference from the latest call.
    MenuScreen& open() {
        if (menu) tree.root().remove_child(menu);
        menu = tree.root().make_child<MenuScreen>(services());
        tree.end_frame();  // the routing runs at the end of the opening frame
        return *menu;
    }
    const MenuScreen::Shown& shown() const { return menu->shown(); }
    // selected_line counts lines in the window, not rows in the list; the two differ once a long
    // list has scrolled.
    std::string selected_text() const { return shown().lines[static_cast<size_t>(shown().selected_line)]; }
    // Moves down to the row with `id` in the list on screen; false when it has none.
    bool select(std::string_view id) {
        // The keys wrap round the list, so the search may begin at any row. It checks one time
        // more than there are rows, which brings it back to its start before it gives up. The list
        // must not be empty, since the selected row is read without a null check.
        for (size_t i = 0; i <= menu->model().items().size(); ++i) {
            if (menu->model().selected_row()->id == id) return true;
            tap("move_back");
        }
        return false;
    }

    // The order of the members matters: they are built from top to bottom, machine refers into
    // lan, and show takes the machine's network and lang. They are destroyed in reverse, so show
    // goes before the things it was given.
    Lan lan;
    Machine& machine;
    Resources resources;
    Lang lang;
    Show show;
    NullAudio audio;
    std::unique_ptr<Sfx> sfx;
    std::unique_ptr<Gfx> gfx;
    MenuScreen* menu = nullptr;
    std::set<std::string> built;  // empty: every level is built
    bool with_leaderboard = false;
    bool with_profile = false;
    int lobbies = 0, leaderboards = 0, profiles = 0, reloads = 0;
    std::vector<std::string> shots;
};

}  // namespace

TEST(MenuScreen, TheMainListShowsItsTenRowsAndTheKeysWrapRoundIt) {
    MenuRig r;
    MenuScreen& m = r.open();
    ASSERT_TRUE(m.is_built());
    EXPECT_EQ(r.shown().lines[0], "Cursa aleatoare");
    EXPECT_EQ(r.shown().lines[9], "Iesire");
    // Ten rows leave the last two of the twelve lines empty, without a pill behind them.
    EXPECT_EQ(r.shown().lines[10], "");
    EXPECT_FALSE(r.shown().pills[10]);
    EXPECT_EQ(r.shown().selected_line, 0);
    r.tap("move_fwd");
    EXPECT_EQ(r.selected_text(), "Iesire");
    r.tap("move_back");
    EXPECT_EQ(r.selected_text(), "Cursa aleatoare");
    r.tap("menu");  // nothing to go back to
    EXPECT_EQ(m.model().depth(), 0u);
    EXPECT_EQ(r.router.rounds, 0);
}

TEST(MenuScreen, EveryListOpensWithItsMarkersAndLeadsBackToTheMainList) {
    MenuRig r;
    MenuScreen& m = r.open();
    ASSERT_TRUE(r.select("cats"));
    r.tap("jump");
    EXPECT_EQ(m.model().items().size(), 13u);
    EXPECT_EQ(r.shown().lines[0], "Curse cu obstacole (18 harti)");
    EXPECT_EQ(r.shown().lines[11], "...");
    EXPECT_FALSE(r.shown().pills[11]);
    EXPECT_FALSE(r.shown().record_visible);
    for (int i = 0; i < 7; ++i) r.tap("move_back");
    EXPECT_EQ(r.shown().lines[0], "...");
    EXPECT_EQ(r.shown().lines[1], "Podeaua e lava (10 harti)");
    EXPECT_EQ(r.shown().lines[11], "Inapoi");
    EXPECT_EQ(r.shown().selected_line, 6);
    // Obstacle races: a level list; one level with worlds in it opens its world list.
    for (int i = 0; i < 6; ++i) r.tap("move_fwd");
    EXPECT_EQ(m.model().sel(), 1);
    r.tap("move_fwd");
    r.tap("jump");
    EXPECT_EQ(m.model().items().size(), 20u);
    r.tap("menu");
    ASSERT_TRUE(r.select("cat:11"));
    r.tap("jump");
    ASSERT_TRUE(r.select("team"));
    r.tap("jump");
    // One random row, ten worlds and the back row. The depth of 3 counts the main list, the
    // categories and the levels of category 11 beneath it.
    EXPECT_EQ(m.model().items().size(), 12u);
    EXPECT_EQ(m.model().depth(), 3u);
    for (const std::string& line : r.shown().lines) EXPECT_NE(line, "...") << "twelve rows never scroll";
    r.tap("menu");
    EXPECT_EQ(m.model().items().front().id, "rnd:11");
    r.tap("menu");
    r.tap("menu");
    EXPECT_EQ(m.model().depth(), 0u);
    EXPECT_EQ(r.selected_text(), "Categorii de jocuri (alegi harta)");
    // A category of one world level opens its worlds at once; back leads to the categories.
    r.tap("jump");
    // Called directly, this stacks the worlds on the category list that the jump has just opened,
    // so the menu action leads back to its 13 rows.
    r.menu->_cat_open(2);
    EXPECT_EQ(m.model().items().front().id, "v:lava:-1");
    r.tap("menu");
    EXPECT_EQ(m.model().items().size(), 13u);
    // The show list.
    r.tap("menu");
    ASSERT_TRUE(r.select("show"));
    r.tap("jump");
    EXPECT_EQ(m.model().items().size(), 14u);
    // The back row does the same as the menu action.
    ASSERT_TRUE(r.select("back"));
    r.tap("jump");
    EXPECT_EQ(m.model().depth(), 0u);
}

TEST(MenuScreen, SettingsChangeAtOnceAndAreReadBackOnTheNextRun) {
    const auto folder = std::filesystem::temp_directory_path() / ("zibo_menu_settings_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, since saved settings
    // would change the starting values.
    std::filesystem::remove_all(folder);
    {
        MenuRig r({}, folder, true);
        const Lang& tr = r.lang;
        MenuScreen& m = r.open();
        ASSERT_TRUE(r.select("settings"));
        r.tap("jump");
        // The expected text goes through the same table as the menu, so the check does not depend
        // on the wording of a translation.
        EXPECT_EQ(r.shown().lines[0], tr.t("Muzica") + ": " + tr.t("DA"));
        const std::string gfx_before = r.shown().lines[1];
        EXPECT_EQ(r.shown().lines[2], tr.t("Limba") + ": Română");
        r.tap("jump");
        EXPECT_EQ(r.shown().lines[0], tr.t("Muzica") + ": " + tr.t("NU"));
        EXPECT_FALSE(r.sfx->music_on());
        r.tap("move_back");
        r.tap("jump");
        // The test has to hold on machines with and without the better graphics. Where they are
        // possible the text follows the new state; elsewhere the row keeps its third text and the
        // jump changes nothing.
        const char* state = r.gfx->capable() ? (r.gfx->hq() ? "detaliata" : "simpla") : "simpla (consola)";
        EXPECT_EQ(r.shown().lines[1], tr.t("Grafica") + ": " + tr.t(state));
        if (!r.gfx->capable()) {
            EXPECT_EQ(gfx_before, r.shown().lines[1]) << "not capable: it stays simple";
        }
        // The language list, with the current language marked and selected.
        r.tap("move_back");
        r.tap("jump");
        EXPECT_EQ(m.model().items().size(), 9u);
        EXPECT_EQ(r.shown().lines[0], "• Română");
        EXPECT_EQ(m.model().sel(), 0);
        r.tap("move_back");
        r.tap("jump");
        EXPECT_EQ(r.lang.lang(), "en");
        // Choosing a language raises a flag in Lang and asks for a reload. The rig's reload only
        // counts, so the test builds the menu again itself.
        EXPECT_TRUE(r.lang.reopen_settings());
        EXPECT_EQ(r.reloads, 1);
        // The menu built again: settings open on the language row, in English.
        MenuScreen& again = r.open();
        // Opening used the flag up; otherwise each later menu would open in its settings as well.
        EXPECT_FALSE(r.lang.reopen_settings());
        EXPECT_EQ(again.model().depth(), 1u);
        EXPECT_EQ(again.model().sel(), 2);
        EXPECT_EQ(r.selected_text(), "Language: English");
        r.tap("menu");
        // The rebuilt menu put the settings over a main list standing on its first row, so going
        // back leads there and not to the settings row chosen before.
        EXPECT_EQ(again.model().sel(), 0);
        EXPECT_EQ(r.shown().lines[0], "Random race");
    }
    {
        // The first rig is gone by now, so what this one knows comes from the folder.
        MenuRig next({}, folder, true);
        EXPECT_FALSE(next.sfx->music_on());
        EXPECT_EQ(next.lang.lang(), "en");
        // A second Gfx over the same data must come to the same answer as the rig's own.
        Gfx reread(next.os, next.data);
        EXPECT_EQ(reread.hq(), next.gfx->hq());
    }
    std::filesystem::remove_all(folder);
}

TEST(MenuScreen, EveryRowDoesWhatItsIdSays) {
    struct Case {
        const char* id;
        std::vector<int> cats;  // lists opened first
        int rounds;
        int lobbies;
        bool notice;
        bool quits;
    };
    const Case cases[] = {
        {"random", {}, 1, 0, false, false},
        {"cup", {}, 1, 0, false, false},
        {"party", {}, 1, 0, false, false},
        {"net", {}, 0, 1, false, false},
        {"top", {}, 0, 0, true, false},
        {"profile", {}, 0, 0, true, false},
        {"quit", {}, 0, 0, false, true},
        {"rnd:0", {0}, 1, 0, false, false},
        {"race", {0}, 1, 0, false, false},
        {"maze", {0}, 0, 0, true, false},  // not built yet
        {"v:lava:-1", {2}, 1, 0, false, false},
        {"v:lava:4", {2}, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        MenuRig r;
        // The random row of category 0 must pick among these, so race and logs are its possible
        // results; maze is left out so that its row gives the notice.
        r.built = {"race", "logs", "lava", "survival"};
        // Set before open(), because the menu shows the network's last message when it opens.
        // Going to the lobby clears it, so it is not shown a second time.
        r.machine.net.last_msg = "Conexiune pierduta";
        MenuScreen& m = r.open();
        EXPECT_EQ(r.shown().message, "Conexiune pierduta");
        // Opens the lists directly, which leaves the wanted row to be found by select().
        for (int cat : c.cats) {
            m.open_cats(cat);
            m._cat_open(cat);
        }
        ASSERT_TRUE(r.select(c.id));
        r.tap("jump");
        EXPECT_EQ(r.router.rounds, c.rounds);
        EXPECT_EQ(r.lobbies, c.lobbies);
        // Compares the outcome with the flag, so a notice that appears where none is due fails as
        // well.
        EXPECT_EQ(r.shown().message == "Nu este disponibil inca", c.notice);
        EXPECT_EQ(r.tree.is_quitting(), c.quits);
        if (c.lobbies) {
            EXPECT_EQ(r.machine.net.last_msg, "");
        }
        // The ids are plain character pointers; the view makes this compare the text and not the
        // address.
        if (std::string_view(c.id) == "v:lava:4") {
            EXPECT_EQ(r.show.single_level(), "lava");
            EXPECT_EQ(r.show.variant_choice(), 4);
        }
        if (std::string_view(c.id) == "rnd:0") {
            EXPECT_TRUE(r.show.single_level() == "race" || r.show.single_level() == "logs");
        }
        // Presses while the screen changes do nothing more.
        for (const char* a : {"jump", "restart", "move_back", "menu"}) r.tap(a);
        EXPECT_EQ(r.router.rounds, c.rounds);
    }
}

TEST(MenuScreen, TheLeaderboardAndCharacterRowsOpenTheirScreensWhenTheAppHasThem) {
    MenuRig r;
    // Both flags are set before open(), which is when services() reads them.
    r.with_leaderboard = r.with_profile = true;
    r.open();
    ASSERT_TRUE(r.select("top"));
    r.tap("jump");
    EXPECT_EQ(r.leaderboards, 1);
    r.open();
    ASSERT_TRUE(r.select("profile"));
    r.tap("jump");
    EXPECT_EQ(r.profiles, 1);
    EXPECT_EQ(r.shown().message, "");
}

TEST(MenuScreen, TheGreetingNamesThePlayerInTheirColour) {
    MenuRig r;
    // No name is saved yet, so the greeting asks for one. After save_profile() the menu is opened
    // again, and the text and its colour, number 3, come from the new profile.
    r.open();
    EXPECT_EQ(r.shown().greeting, "Scrie-ti numele la: Personajul meu");
    ASSERT_TRUE(r.show.save_profile("ANA", 3));
    r.open();
    EXPECT_EQ(r.shown().greeting, "Salut, ANA!");
    EXPECT_FLOAT_EQ(r.shown().greeting_color.r, COLORS[3].r);
    EXPECT_FLOAT_EQ(r.shown().greeting_color.b, COLORS[3].b);
}

TEST(MenuScreen, TheRecordLineReadsTheRecordsFile) {
    MenuRig r;
    r.open();
    EXPECT_EQ(r.shown().record, "") << "no file, no line";
    // The folder may not exist yet, and the stream would not create it. The unnamed stream closes
    // at the end of its statement, so the file is complete before the menu opens.
    std::filesystem::create_directories(r.dir);
    std::ofstream(r.dir / "zibo_record.cfg") << "[zibo]\nlogs=20.0\n";
    r.open();
    // A file without the key "best" still gives the line, with a time of 0.0; a time of 12.34 is
    // shown with one decimal.
    EXPECT_EQ(r.shown().record, "Recordul tau la cursa: 0.0 s");
    std::ofstream(r.dir / "zibo_record.cfg") << "[zibo]\nbest=12.34\n";
    r.open();
    EXPECT_EQ(r.shown().record, "Recordul tau la cursa: 12.3 s");
    EXPECT_TRUE(r.shown().record_visible);
    // The record belongs to the main list and is hidden in a sub-list.
    r.menu->open_settings(0);
    EXPECT_FALSE(r.shown().record_visible);
}

TEST(MenuScreen, TheHintNamesOnlyControlsThatWork) {
    MenuRig kbd;
    kbd.open();
    EXPECT_EQ(kbd.shown().hint, "Sus/Jos = alege    Spatiu / Enter = porneste    Esc = iesire");
    MenuRig pad;
    // The pad is connected before open(), so the hint is made with the pad already known.
    pad.input.pad_connected(0, "pad");
    pad.open();
    EXPECT_EQ(pad.shown().hint, "Sus/Jos = alege    A / Start = porneste") << "no pad button quits";
}

TEST(MenuScreen, SelectAndStartTogetherGoBackInASubListAndActivateOnTheMainList) {
    MenuRig r;
    MenuScreen& m = r.open();
    m.open_settings(0);
    // Both actions arrive in the same frame. In a sub-list going back wins, and the start must not
    // also act on the main list that appears.
    r.input.press("menu");
    r.input.press("restart");
    r.frame();
    r.input.release("menu");
    r.input.release("restart");
    // A frame with both released lets the next press count as a new one. On the main list there is
    // nothing to go back to, so the start activates the selected first row.
    r.frame();
    EXPECT_EQ(m.model().depth(), 0u);
    EXPECT_FALSE(r.tree.is_quitting());
    r.input.press("menu");
    r.input.press("restart");
    r.frame();
    EXPECT_EQ(r.router.rounds, 1) << "the random race";
}

TEST(MenuScreen, EscapeQuitsFromAnyList) {
    MenuRig r;
    MenuScreen& m = r.open();
    m.open_cats(0);
    m._cat_open(0);
    // The menu is two lists deep here; the quit action ends the program at once instead of going
    // back a list.
    r.tap("quit");
    EXPECT_TRUE(r.tree.is_quitting());
}

TEST(MenuScreen, ATapSelectsARowAndItsLiftActivatesIt) {
    MenuRig r;
    MenuScreen& m = r.open();
    m.open_cats(0);
    m._cat_open(0);  // 20 rows
    // Line n begins n row steps below ROW_Y; the point lies 10 px to the right of the row's left
    // edge and 5 px below its top.
    const glm::vec2 line3{MenuScreen::ROW_X + 10.0f, MenuScreen::ROW_Y + 3 * MenuScreen::ROW_STEP + 5.0f};
    m.tapped(line3);
    EXPECT_EQ(m.model().sel(), 3);
    m.released(line3, true);
    // A lift is acted on in the next frame, so the frame must run before the count means anything.
    r.frame();
    EXPECT_EQ(r.router.rounds, 0) << "a finger that strayed activates nothing";
    // The bottom marker: selects the twelfth row, the window follows, nothing starts.
    const glm::vec2 marker{MenuScreen::ROW_X + 10.0f, MenuScreen::ROW_Y + 11 * MenuScreen::ROW_STEP + 5.0f};
    m.tapped(marker);
    EXPECT_EQ(m.model().sel(), 11);
    EXPECT_EQ(r.shown().lines[0], "...");
    m.released(marker, false);
    r.frame();
    EXPECT_EQ(r.router.rounds, 0);
    // A drag scrolls one row per 22 px.
    m.tapped(line3);
    const int from = m.model().sel();
    m.dragged({0.0f, -21.0f});
    EXPECT_EQ(m.model().sel(), from);
    m.dragged({0.0f, -1.0f});
    EXPECT_EQ(m.model().sel(), from + 1);
    m.released(line3, true);
    // Outside every row nothing changes.
    m.tapped({5.0f, 5.0f});
    EXPECT_EQ(m.model().sel(), from + 1);
    // A clean tap on "Cursa Zibo" starts it on the next frame.
    m.tapped({MenuScreen::ROW_X + 10.0f, MenuScreen::ROW_Y + 5.0f});
    ASSERT_EQ(m.model().top(), 0);
    const glm::vec2 race{MenuScreen::ROW_X + 10.0f, MenuScreen::ROW_Y + MenuScreen::ROW_STEP + 5.0f};
    m.tapped(race);
    m.released(race, false);
    r.frame();
    EXPECT_EQ(r.router.rounds, 1);
    EXPECT_EQ(r.show.single_level(), "race");
}

TEST(MenuScreen, InputStormsLeaveItValid) {
    MenuRig r;
    r.built = {"race"};
    MenuScreen& m = r.open();
    m.open_cats(0);
    m._cat_open(1);
    Random dice(11);
    for (int i = 0; i < 1000; ++i) {
        // The points reach past the canvas on all four sides, so landings on rows, on markers and
        // beside the list are mixed.
        const glm::vec2 p{static_cast<float>(dice.randf_range(-200.0, 900.0)), static_cast<float>(dice.randf_range(-200.0, 700.0))};
        m.tapped(p);
        m.dragged({0.0f, static_cast<float>(dice.randf_range(-80.0, 80.0))});
        m.released(p, dice.randf() < 0.5);
        // A landing and a move that are not numbers follow each lift; the selection must still be
        // a row of the list afterwards.
        m.tapped({NAN, NAN});
        m.dragged({NAN, INFINITY});
        const int n = static_cast<int>(m.model().items().size());
        ASSERT_GE(m.model().sel(), 0);
        ASSERT_LT(m.model().sel(), n);
    }
    // Every action at once, many frames long, while the screen changes under it.
    for (const char* a : {"move_fwd", "move_back", "menu", "jump", "restart"}) r.input.press(a);
    for (int i = 0; i < 30; ++i) r.frame();
    // The start actions stay held for all 30 frames, yet at most one round may begin.
    EXPECT_LE(r.router.rounds, 1);
    ASSERT_NE(m.model().selected_row(), nullptr);
}

TEST(MenuScreen, StartUpSwitchesHandTheStartOverInTheirOrder) {
    struct Case {
        std::vector<std::string> args;
        bool built;
        int rounds;
        int lobbies;
        int leaderboards;
    };
    // The first switch that applies decides: --topshot comes before --dedicated, --host before
    // --cup, and --cup before --party. A case with `built` false hands over while opening. --cup
    // without --autotest is ignored and the menu appears as usual.
    const Case cases[] = {
        {{"--topshot", "--dedicated"}, false, 0, 0, 1},
        {{"--dedicated"}, false, 0, 1, 0},
        {{"--autotest", "--host", "--cup"}, false, 0, 1, 0},
        {{"--autotest", "--join=127.0.0.1"}, false, 0, 1, 0},
        {{"--autotest", "--online-new"}, false, 0, 1, 0},
        {{"--autotest", "--cup", "--party"}, false, 1, 0, 0},
        {{"--autotest", "--party"}, false, 1, 0, 0},
        {{"--autotest", "--level=race", "--variant=3"}, false, 1, 0, 0},
        {{"--autotest", "--showcat=2"}, false, 1, 0, 0},
        {{"--autotest"}, false, 1, 0, 0},
        {{"--autotest", "--menushot"}, false, 1, 0, 0},
        {{"--cup"}, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        MenuRig r(c.args);
        // Gives --topshot a leaderboard to open.
        r.with_leaderboard = true;
        MenuScreen& m = r.open();
        EXPECT_EQ(m.is_built(), c.built);
        EXPECT_EQ(r.router.rounds, c.rounds);
        EXPECT_EQ(r.lobbies, c.lobbies);
        EXPECT_EQ(r.leaderboards, c.leaderboards);
        EXPECT_EQ(m.child_count() > 0, c.built) << "handed over, it builds nothing";
        // Runs on for 40 frames, so that a picture taken late would be noticed, above all in the
        // case with --menushot.
        for (int i = 0; i < 40; ++i) r.frame();
        EXPECT_TRUE(r.shots.empty());
    }
    // The counters show that a round began but not which one, so the show is asked for its mode,
    // level, world and category.
    MenuRig cup({"--autotest", "--cup", "--party"});
    cup.open();
    EXPECT_EQ(cup.show.mode(), ShowMode::CUP);
    EXPECT_FALSE(cup.show.party());
    MenuRig one({"--autotest", "--level=maze", "--variant=3"});
    one.open();
    EXPECT_EQ(one.show.single_level(), "maze");
    EXPECT_EQ(one.show.variant_choice(), 3);
    MenuRig cat({"--autotest", "--showcat=2"});
    cat.open();
    EXPECT_EQ(cat.show.show_cat(), 2);
}

TEST(MenuScreen, ScreenshotSwitchesOpenTheirListsAndTakeOnePictureHalfASecondLater) {
    struct Case {
        std::vector<std::string> args;
        std::string picture;
        size_t depth;
        std::string first_id;
        int sel;
    };
    // The depth tells how many lists a switch opened. --settingsshot opens the settings and then
    // the languages, which makes 2; adding --levelsshot puts the categories on top, which makes 3,
    // and its picture name wins. The values x and 99 are no categories and leave the 0 before them
    // in force. --catopen alone opens nothing and takes no picture.
    const Case cases[] = {
        {{"--menushot"}, "meniu", 0, "random", 0},
        {{"--settingsshot"}, "meniu", 2, "lang:ro", 0},
        {{"--levelsshot"}, "niveluri", 1, "cat:0", 0},
        {{"--levelsshot", "--catopen=11"}, "niveluri", 2, "rnd:11", 0},
        {{"--levelsshot", "--catopen=2"}, "niveluri", 2, "v:lava:-1", 0},
        {{"--levelsshot", "--catopen=0", "--catopen=x", "--catopen=99"}, "niveluri", 2, "rnd:0", 0},
        {{"--settingsshot", "--levelsshot"}, "niveluri", 3, "cat:0", 0},
        {{"--catopen=2"}, "", 0, "random", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        MenuRig r(c.args);
        MenuScreen& m = r.open();
        EXPECT_EQ(m.model().depth(), c.depth);
        EXPECT_EQ(m.model().items().front().id, c.first_id);
        EXPECT_EQ(m.model().sel(), c.sel);
        // 25 frames of 0.019 s make 0.475 s, just short of the half second; ten more bring it to
        // 0.665 s.
        for (int i = 0; i < 25; ++i) r.frame(0.019);
        EXPECT_TRUE(r.shots.empty()) << "not before half a second";
        for (int i = 0; i < 10; ++i) r.frame(0.019);
        if (c.picture.empty()) {
            EXPECT_TRUE(r.shots.empty());
            EXPECT_FALSE(r.tree.is_quitting());
        } else {
            // The whole list is compared, so a second picture in the remaining frames would fail.
            // The program quits once the picture is taken.
            EXPECT_EQ(r.shots, (std::vector<std::string>{c.picture}));
            EXPECT_TRUE(r.tree.is_quitting());
        }
    }
}
