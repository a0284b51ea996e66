/*
 * Declares the game's command line as one constant table and reads it into a GameSwitches record.
 * A row joins a switch's name to the field it fills, the rule for its value and its help text, so
 * reading and "--help" work from the same data. Callers normally go through `of`, which hands
 * `read` to the Os; `read` runs the table over the arguments and gathers the values, the problems
 * and the unattended mark into one record.
 */
#include "switches/game_switches.h"

#include <algorithm>
#include <array>

#include "engine/core/os.h"
#include "engine/core/switch_table.h"

namespace {

using G = GameSwitches;
// Marks the rows whose switch means that nobody watches the run. It is set row by row: "--taps="
// carries it, while "--touch" does not, because showing the touch controls still leaves a player
// in charge.
constexpr SwitchUse UNATTENDED = SwitchUse::UNATTENDED;

// The rule for "--code=": "0042" passes, while "42", "12a4" and an empty value do not. The code
// stays text from here on, so leading zeros are kept. Comparing with '0' and '9' accepts plain
// ASCII digits only, whatever the locale.
bool four_digits(std::string_view s) {
    return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Routing reads some of these in a fixed order (frontend/start_routing.cpp); the order here is the help's.
constexpr std::array ROWS = {
    flag_switch<G>("--help", &G::help, "print this table and quit"),
    flag_switch<G>("--autotest", &G::autotest,
                   "unattended play with bots only; with no display on a virtual clock, as fast as the CPU allows",
                   UNATTENDED),
    text_switch<G>("--level=", "ID", &G::level, 64, "with --autotest: play that level alone"),
    whole_switch<G>("--variant=", "N", &G::variant, 0, 9, "with --level=: the level's world (random without it)"),
    flag_switch<G>("--cup", &G::cup, "with --autotest: a tournament"),
    flag_switch<G>("--party", &G::party, "with --autotest: a party"),
    whole_switch<G>("--showcat=", "N", &G::showcat, 0, 1000, "with --autotest: a show from category N"),
    text_switch<G>("--only=", "a,b", &G::only, 1024, "with --autotest: limit a show's rounds to these level ids"),
    flag_switch<G>("--post-score", &G::post_score, "with --autotest: post the race times to the game server"),
    flag_switch<G>("--xptest", &G::xptest, "count the results' experience as in a real show"),
    flag_switch<G>("--shots", &G::shots, "save the level's pictures (and the results picture in autotest)",
                   UNATTENDED),
    flag_switch<G>("--menushot", &G::menushot, "save the menu as shot_meniu.png and quit", UNATTENDED),
    flag_switch<G>("--settingsshot", &G::settingsshot, "open the settings and the language list, save, quit",
                   UNATTENDED),
    flag_switch<G>("--levelsshot", &G::levelsshot, "open the game categories, save shot_niveluri.png, quit",
                   UNATTENDED),
    wholes_switch<G>("--catopen=", "N", &G::catopen, 0, 999, "with --levelsshot: open category N (repeatable)"),
    flag_switch<G>("--topshot", &G::topshot, "open the online leaderboard, save shot_clasament.png, quit",
                   UNATTENDED),
    flag_switch<G>("--profileshot", &G::profileshot, "save the character screen (shot_profil.png) and quit",
                   UNATTENDED),
    flag_switch<G>("--kbshot", &G::kbshot, "save the character screen with the name keyboard and quit", UNATTENDED),
    flag_switch<G>("--lookshot", &G::lookshot, "save five sample looks and quit", UNATTENDED),
    flag_switch<G>("--skinshots", &G::skinshots, "save the twelve hats and quit", UNATTENDED),
    flag_switch<G>("--dinoshot", &G::dinoshot, "save the dinosaur costume and quit", UNATTENDED),
    flag_switch<G>("--fxshots", &G::fxshots, "save the four status effects and quit", UNATTENDED),
    flag_switch<G>("--touch", &G::touch, "show the touch controls"),
    text_switch<G>("--taps=", "LIST", &G::taps, 4096, "with touch controls: taps x:y and drags d:x:y:dy, then "
                   "shot_tap.png and quit", UNATTENDED),
    flag_switch<G>("--hq", &G::hq, "force high quality"),
    flag_switch<G>("--lq", &G::lq, "force low quality"),
    flag_switch<G>("--nodecor", &G::nodecor, "build levels without scenery"),
    flag_switch<G>("--host", &G::host, "with --autotest: host a LAN game"),
    text_switch<G>("--join=", "ADDRESS", &G::join, 255, "with --autotest: join the LAN host at ADDRESS"),
    flag_switch<G>("--dedicated", &G::dedicated, "run a room server for online clients, with no window", UNATTENDED),
    shaped_switch<G>("--code=", "NNNN", &G::code, four_digits, "four digits", "with --dedicated: the room's code"),
    whole_switch<G>("--ws-port=", "P", &G::ws_port, 1, 65535, "with --dedicated: the WebSocket port (47700 without it)"),
    flag_switch<G>("--more-rooms", &G::more_rooms, "with --dedicated: more rooms come as \"room NNNN P\" lines on standard "
                   "input and share this process", UNATTENDED),
    flag_switch<G>("--online-new", &G::online_new, "with --autotest: create an online room on the game server"),
    // The room flow says why a code that is not four digits cannot go into a URL.
    text_switch<G>("--online-code=", "NNNN", &G::online_code, 16, "with --autotest: join the online room of that code"),
    whole_switch<G>("--clients=", "N", &G::clients, 0, 7, "with --autotest: the room's leader starts when N players are in"),
    flag_switch<G>("--faraboti", &G::faraboti, "with --autotest: a network show without bots"),
    text_switch<G>("--server=", "URL", &G::server, 512, "the game server for online rooms and score posts"),
    text_switch<G>("--lang=", "CODE", &G::lang, 16, "the interface language for this run (ro, en, es, de, fr, it, "
                   "pt, nl)"),
    flag_switch<G>("--bubtest", &G::bubtest, "the bubble game's test player plays classic levels", UNATTENDED),
    flag_switch<G>("--bubdaily", &G::bubdaily, "the bubble game: start today's daily challenge"),
    flag_switch<G>("--bubtop", &G::bubtop, "the bubble game: open the online leaderboard"),
    flag_switch<G>("--bubsnap", &G::bubsnap, "the bubble game: save shot_bule.png after 2.5 s and quit", UNATTENDED),
    flag_switch<G>("--bubshot", &G::bubshot, "the bubble game's picture test: aim, save shot_bule.png, quit",
                   UNATTENDED),
    flag_switch<G>("--bubwin", &G::bubwin, "with --bubshot: win the level first"),
    flag_switch<G>("--bubfire", &G::bubfire, "with --bubshot: fire twice first"),
    flag_switch<G>("--bubpost", &G::bubpost, "lets the bubble test player post its scores"),
    size_switch<G>("--window=", &G::window, 64, 4096, "with the bubble game: the window's size"),
};

// Built at compile time from ROWS, so it is ready before any other start-up code could ask for the
// switches. A new switch needs only its field and its row; the array's size is deduced from the
// list.
constexpr SwitchTable<G> TABLE{ROWS};

}  // namespace

// Passes the reader as a function, so the Os can run it when it needs the record. Prefer this to
// calling `read`, which goes through the arguments again and builds a separate record each time.
const GameSwitches& GameSwitches::of(const Os& os) { return os.switches(&GameSwitches::read); }

GameSwitches GameSwitches::read(const Os& os) {
    // The result holds the filled record beside the problems and the unattended mark, which belong
    // to no single row and are copied into the record below.
    SwitchTable<G>::Read got = TABLE.read(os.args());
    // Bad values do not stop the reading: the record is returned either way, and the caller has to
    // look at `problems` to learn that something was refused.
    got.record.problems = std::move(got.problems);
    got.record.unattended = got.unattended;
    // The record is a member of a local, which a plain return would copy; the move spares copying
    // its strings and vectors. Nothing reads `got` afterwards.
    return std::move(got.record);
}

// Puts the usage line ahead of the table's own text, which is built anew on each call.
std::string GameSwitches::help_text() { return "Usage: zibo [switch...]\n" + TABLE.help(); }

// The span points into the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const SwitchRow<GameSwitches>> GameSwitches::rows() { return ROWS; }
