// What the round controller plays, says and shows when the race starts, a racer finishes, loses a
// life or goes out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "round/controller/round_controller.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"
#include "round/services/sound_sink.h"
#include "round/table_translator.h"

using namespace round_test;

namespace {

// Name and volume of one played sound. The defaulted equality lets tests compare whole vectors of
// cues, so order, count and exact volume must all match.
struct Cue {
    std::string name;
    float db;
    bool operator==(const Cue&) const = default;
};

// Stands in for the sound service and records what the round asks for. Sounds and voice lines go
// into separate lists, so the order between the two kinds is not kept. Pitch, voice set and voice
// volume are dropped.
class CueLog final : public SoundSink {
public:
    void play(std::string_view name, float volume_db, float /*pitch*/) override {
        // The name arrives as a view, so it is copied into a string that stays valid after the
        // call returns.
        plays.push_back({std::string(name), volume_db});
    }
    void voice(int /*set*/, std::string_view event, float /*db*/, float /*pitch*/, bool /*important*/) override {
        voices.emplace_back(event);
    }
    // Counts exact matches among all voice lines since the list was last cleared; it cannot tell
    // which racer spoke.
    int said(std::string_view event) const { return static_cast<int>(std::count(voices.begin(), voices.end(), event)); }
    std::vector<Cue> plays;
    std::vector<std::string> voices;
};

class TextLog final : public RoundHud {
public:
    void setup(Main& /*main*/) override {}
    void update(Main& /*main*/, double /*delta*/) override {}
    void toast(std::string_view text) override { toasts.emplace_back(text); }
    void center_text(std::string_view text, double seconds) override {
        centers.emplace_back(text);
        center_seconds.push_back(seconds);
    }
    std::vector<std::string> toasts;
    std::vector<std::string> centers;
    std::vector<double> center_seconds;
};

// A round wired to the two logs. Set `tr` before start(), which copies the pointer into the
// services; the translator is not owned and must outlive this object.
struct CueRound {
    explicit CueRound(TestSetup setup = {}) : h(std::move(setup)) {}

    // Changes the plan first and builds the round afterwards, so that the round sees the seat
    // count and the player flag. start(4, false), for example, gives racers 0 to 3.
    Main& start(int seats, bool first_is_player) {
        h.plan.alive_list.resize(static_cast<size_t>(seats));
        h.plan.seats[0].is_player = first_is_player;
        h.plan.autotest_on = false;
        RoundServices s = h.services();
        s.sound = &sound;
        s.hud = &texts;
        // With no translator given, the one from the harness stays in place.
        if (tr) s.translator = tr;
        auto made = std::make_unique<Main>(std::move(s));
        h.main = made.get();
        // The tree takes ownership here; `h.main` remains a plain pointer for the tests to use.
        h.tree.root().add_child(std::move(made));
        return *h.main;
    }
    // Steps the round through its countdown, giving up after the limit of 400. It returns void
    // because ASSERT_TRUE leaves the function it fails in with a bare return.
    void to_running() {
        ASSERT_TRUE(h.run_until([&] { return h.main->state() == Main::State::RUNNING; }, 400));
    }

    CueLog sound;
    TextLog texts;
    const Translator* tr = nullptr;
    RoundHarness h;  // last: the round goes before the services it uses
};

// With `lives` at 0 the first hurt() already puts a racer out; with 2 the first costs a life and
// the second puts the racer out.
TestSetup survival(int lives) {
    TestSetup s;
    s.mode = LevelMode::SURVIVAL;
    s.lives = lives;
    s.round_time = 60.0;
    s.scripts = {stand_still()};
    return s;
}

}  // namespace

TEST(MainCues, StartSignalPlaysGoOnceAndThePlayerSaysStart) {
    CueRound c;
    Main& m = c.start(3, true);
    c.to_running();
    int go = 0;
    for (const Cue& p : c.sound.plays) go += p.name == "go" ? 1 : 0;
    EXPECT_EQ(go, 1);
    // At least one rather than exactly one, because the log does not show who said the line.
    EXPECT_GE(c.sound.said("start"), 1);
    EXPECT_TRUE(m.player()->is_player);
}

TEST(MainCues, EliminationSoundsAndTextFollowWhoWentOut) {
    struct Case {
        const char* what;
        bool player_goes_out;
        std::vector<Cue> cues;
        std::vector<std::string> centers;
    };
    // The local player goes out with full-volume "splash", then "womp" and a centre text. Another
    // racer gives a quieter "splash" at -12 dB, then "pop" at -4 dB, and no text.
    const Case cases[] = {
        {"the local player", true, {{"splash", 0.0f}, {"womp", -1.0f}}, {"ELIMINAT"}},
        {"another racer", false, {{"splash", -12.0f}, {"pop", -4.0f}}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CueRound c(survival(0));
        Main& m = c.start(3, true);
        c.to_running();
        Racer& r = k.player_goes_out ? *m.player() : *m.racers()[1];
        ASSERT_EQ(r.is_player, k.player_goes_out);
        // Drops the sounds of the start, such as "go", so that the whole list can be compared with
        // the expected cues.
        c.sound.plays.clear();
        // hurt() returns true when the hit puts the racer out and false when a life was left to
        // lose.
        EXPECT_TRUE(m.hurt(r));
        EXPECT_EQ(c.sound.plays, k.cues);
        EXPECT_EQ(c.texts.centers, k.centers);
        // back() needs a non-empty list, so the display time is checked only where a text is
        // expected.
        if (!k.centers.empty()) {
            EXPECT_DOUBLE_EQ(c.texts.center_seconds.back(), 2.0);
        }
        EXPECT_TRUE(c.texts.toasts.empty());
    }
}

TEST(MainCues, ALostLifeIsToldOnlyToThePlayerWithTheLivesLeft) {
    struct Case {
        const char* what;
        int lives;
        bool player;
        std::vector<std::string> toasts;
    };
    // The number in the toast is what remains after the loss: a player starting with two lives is
    // told 1, one starting with three is told 2. A bot's loss shows no toast.
    const Case cases[] = {
        {"player, two lives", 2, true, {"Ai pierdut o inima! Mai ai 1"}},
        {"player, three lives", 3, true, {"Ai pierdut o inima! Mai ai 2"}},
        {"bot, two lives", 2, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CueRound c(survival(k.lives));
        Main& m = c.start(3, true);
        c.to_running();
        Racer& r = k.player ? *m.player() : *m.racers()[1];
        c.sound.plays.clear();
        EXPECT_FALSE(m.hurt(r));
        EXPECT_EQ(c.texts.toasts, k.toasts);
        int uhoh = 0;
        // Counts only "uhoh" at 0 dB, so other sounds caused by the same hit do not affect the
        // result.
        for (const Cue& p : c.sound.plays) uhoh += p == Cue{"uhoh", 0.0f} ? 1 : 0;
        EXPECT_EQ(uhoh, k.player ? 1 : 0);
        EXPECT_TRUE(c.texts.centers.empty());
    }
}

TEST(MainCues, TextsOfLostLivesAndEliminationComeThroughTheRoundsTranslator) {
    // The key holds the raw %d, because the text is looked up before the number is put in. Looking
    // up the finished sentence ending in 1 would find no entry here.
    const TableTranslator tr({{"Ai pierdut o inima! Mai ai %d", "Lost a heart! %d left"}, {"ELIMINAT", "OUT"}});
    CueRound c(survival(2));
    c.tr = &tr;
    Main& m = c.start(3, true);
    c.to_running();
    EXPECT_FALSE(m.hurt(*m.player()));
    EXPECT_EQ(c.texts.toasts, std::vector<std::string>{"Lost a heart! 1 left"});  // filled in after the lookup
    // The first hit took the lives from 2 to 1, so this one uses up the last and brings the centre
    // text instead of a toast.
    EXPECT_TRUE(m.hurt(*m.player()));
    EXPECT_EQ(c.texts.centers, std::vector<std::string>{"OUT"});
}

TEST(MainCues, WithoutSpawnPointsARevivedRacerComesBackAboveTheOrigin) {
    TestSetup s = survival(2);
    // Leaves the round no spawn point to pick for the revival, so the fallback position (0, 1.6,
    // 0) is what gets measured below.
    s.spawn_count = 0;
    CueRound c(s);
    Main& m = c.start(2, false);
    c.to_running();
    Racer& r = *m.racers()[1];
    EXPECT_FALSE(m.hurt(r));
    const glm::vec3 p = r.global_position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.6f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST(MainCues, TheFirstFinisherSaysWinTheOthersFinishAndThePlayerHearsIt) {
    struct Case {
        const char* what;
        bool player_first;
        const char* said;
    };
    for (const Case& k : {Case{"player first", true, "win"}, Case{"player second", false, "finish"}}) {
        SCOPED_TRACE(k.what);
        CueRound c;
        Main& m = c.start(2, true);
        c.to_running();
        Racer& player = *m.player();
        Racer& other = *m.racers()[1];
        // With physics off, both racers stay where the test puts them, so the finishing order
        // depends only on the set_position calls.
        player.set_physics_processing(false);
        other.set_physics_processing(false);
        for (int i = 0; i < 70; ++i) c.h.step();  // past the voice gap of the start line
        c.sound.plays.clear();
        c.sound.voices.clear();
        // Here the other racer arrives after the logs were cleared, so any sound or voice of its
        // own would be counted below. The totals still have to be one each, which means only the
        // player's arrival is heard.
        if (!k.player_first) {
            other.set_position({0.0f, 3.5f, -101.0f});
            c.h.step();
            ASSERT_TRUE(other.finished);
        }
        player.set_position({0.0f, 3.5f, -101.0f});
        c.h.step();
        ASSERT_TRUE(player.finished);
        // The player is last in the order in both cases: alone when first, behind the other racer
        // when second.
        EXPECT_EQ(m.finish_order().back(), &player);
        EXPECT_EQ(c.sound.said(k.said), 1);
        EXPECT_EQ(c.sound.voices.size(), 1u);
        int finish_cues = 0;
        for (const Cue& p : c.sound.plays) finish_cues += p == Cue{"finish", 0.0f} ? 1 : 0;
        EXPECT_EQ(finish_cues, 1);
    }
}

TEST(MainCues, OutTimeIsTheRoundClockButNeverBelowZero) {
    CueRound c(survival(0));
    Main& m = c.start(4, false);
    // The race clock runs from a negative value up to zero during the countdown; without this
    // precondition the clamp below would not be tested.
    ASSERT_LT(m.race_time(), 0.0);
    EXPECT_TRUE(m.hurt(*m.racers()[3]));  // a level may knock one out during the countdown
    EXPECT_FLOAT_EQ(m.racers()[3]->out_time, 0.0f);
    c.to_running();
    for (int i = 0; i < 90; ++i) c.h.step();
    // Ninety steps of a sixtieth of a second would make 1.5 s, so the lower bound of 1.4 leaves
    // some slack.
    EXPECT_TRUE(m.hurt(*m.racers()[2]));
    EXPECT_NEAR(m.racers()[2]->out_time, m.race_time(), 1e-4);
    EXPECT_GT(m.racers()[2]->out_time, 1.4f);
    // Racers are listed in the order they went out, so the one lost during the countdown comes
    // first.
    EXPECT_EQ(m.out_order(), (std::vector<Racer*>{m.racers()[3], m.racers()[2]}));
}
