/*
 * Drives Sfx against a NullAudio that records what was played, then checks sounds, players, tracks
 * and music levels. The fixture gives each test its own resource and data folders, and make()
 * builds an Sfx on them. Time moves in three separate ways: Sfx::update runs music fades,
 * clock.advance runs the gap between voice lines, and audio.update lets busy players finish. A
 * test has to move the right one, or several, to reach the state it wants. Two further tests check
 * the VoiceIndex tables, from which the fixture also takes the names of its voice files.
 */
#include "round/services/sfx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/null_audio.h"
#include "engine/audio/test_paths.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/files/data_dir.h"
#include "engine/files/ini_file.h"
#include "engine/files/resources.h"
#include "engine/files/hostile_files.h"
#include "round/racer/voice_index.h"

namespace fs = std::filesystem;

namespace {

// A resource folder of its own: the generated effects and tracks (all but "growl"), and voice
// takes for set 1 only, each a copy of the menu track so a take keeps its player busy for seconds.
class SfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Resources real = test_resources();
        // A skip leaves SetUp at once and the test body is not run, so res and data may stay null.
        // TearDown still runs, which is why it checks for an empty dir.
        if (!real.exists("sounds/jump.wav") || !real.exists("sounds/music.ogg")) GTEST_SKIP() << "sound files not generated";
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/zibo_sfx_XXXXXX";
        dir = mkdtemp(tmpl);
        // copy_file does not create folders, so the whole path down to the set's folder must exist
        // before the takes are copied.
        fs::create_directories(dir + "/res/sounds/voci/lavri");
        fs::create_directories(dir + "/data");
        for (const std::string_view name : Sfx::NAMES) {
            // UnknownAndMissingEffectsAreSilent relies on this gap: a listed name with no file
            // behind it.
            if (name == "growl") continue;
            copy(real, "sounds/" + std::string(name) + ".wav");
        }
        for (const std::string_view track : Sfx::TRACKS) copy(real, "sounds/" + std::string(track) + ".ogg");
        for (const auto& [event, takes] : VoiceIndex::COUNTS) {
            // Takes are numbered from 1, so "freeze" with a count of 2 gives freeze_1 and
            // freeze_2.
            for (int t = 1; t <= takes; ++t) {
                fs::copy_file(real.path("sounds/music.ogg"), dir + "/res/" + VoiceIndex::take_path(1, event, t));
            }
        }
        res = std::make_unique<Resources>(dir + "/res");
        data = std::make_unique<DataDir>(dir + "/data");
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    void copy(const Resources& real, const std::string& relative) {
        // A sound that was not generated is left out without an error; only jump.wav and music.ogg
        // decide whether the tests run.
        if (real.exists(relative)) fs::copy_file(real.path(relative), dir + "/res/" + relative);
    }

    // Each call replaces os but shares the one audio, so a test that builds several Sfx must clear
    // the recorded plays between them.
    std::unique_ptr<Sfx> make(std::vector<std::string> args = {}, std::map<std::string, std::string> env = {}) {
        os = Os(std::move(args), std::move(env));
        return std::make_unique<Sfx>(audio, *res, *data, os, clock);
    }
    std::vector<NullAudio::Played> on(std::string_view channel) const {
        std::vector<NullAudio::Played> out;
        for (const auto& p : audio.played()) {
            if (p.channel == channel) out.push_back(p);
        }
        return out;
    }
    std::string last_track() const {
        const auto started = audio.music_started();
        return started.empty() ? std::string() : fs::path(started.back()).stem().string();
    }
    void run(Sfx& sfx, double seconds) {
        // Ten additions of 0.1 give slightly less than 1.0, which would let an eleventh step
        // through. With the margin, run(sfx, 1.0) makes exactly ten updates.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.1) sfx.update(0.1);
    }
    std::string settings() const { return dir + "/data/zibo_setari.cfg"; }

    std::string dir;
    std::unique_ptr<Resources> res;
    std::unique_ptr<DataDir> data;
    Os os;
    VirtualClock clock;
    NullAudio audio;
};

// The sink is a plain function and gets no context here, so the lines go into a variable outside
// the fixture. It outlives a test, so each user clears it first.
std::vector<std::string> captured;
void capture(std::string_view line, void*) { captured.emplace_back(line); }

}  // namespace

// Effects have eight players. No time passes between the calls, so the ninth finds them all busy
// and takes the one used longest ago.
TEST_F(SfxTest, NinthEffectInOneFrameCutsOffTheFirst) {
    auto sfx = make();
    for (int i = 0; i < 9; ++i) sfx->play("jump");
    const auto fx = on("sfx");
    ASSERT_EQ(fx.size(), 9u);
    for (int i = 1; i < 8; ++i) EXPECT_NE(fx[i].player, fx[0].player);
    EXPECT_EQ(fx[8].player, fx[0].player);
    EXPECT_TRUE(fx[8].cut_off);
    EXPECT_FALSE(fx[7].cut_off);
}

TEST_F(SfxTest, EffectKeepsVolumeAndPitch) {
    auto sfx = make();
    sfx->play("bonk", -6.0f, 1.25f);
    const auto fx = on("sfx");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0].sound, "bonk");
    EXPECT_DOUBLE_EQ(fx[0].volume_db, -6.0);
    EXPECT_DOUBLE_EQ(fx[0].pitch, 1.25);
}

TEST_F(SfxTest, UnknownAndMissingEffectsAreSilent) {
    auto sfx = make();
    // "music" is a track and "start_1" a voice take, so neither counts as an effect even though
    // both files exist. "growl" is an effect without a file.
    for (const char* name : {"nope", "music", "", "start_1", "growl"}) {
        SCOPED_TRACE(name);
        sfx->play(name);
    }
    EXPECT_TRUE(audio.played().empty());
}

TEST_F(SfxTest, StartPlaysTheMenuTrackAtMusicLevel) {
    auto sfx = make();
    EXPECT_TRUE(sfx->music_on());
    EXPECT_EQ(sfx->track(), "music");
    ASSERT_EQ(audio.music_started().size(), 1u);
    EXPECT_EQ(last_track(), "music");
    EXPECT_DOUBLE_EQ(audio.music_db(), -9.0);
}

// An unknown name must leave track() alone too; otherwise the service would name a track that it
// cannot play.
TEST_F(SfxTest, SameOrUnknownTrackDoesNotRestart) {
    auto sfx = make();
    sfx->play_music("music");
    sfx->play_music("music_disco");
    run(*sfx, 1.0);
    EXPECT_EQ(sfx->track(), "music");
    EXPECT_EQ(audio.music_started().size(), 1u);
    EXPECT_FALSE(sfx->is_fading());
}

TEST_F(SfxTest, TrackChangeFadesOutThenStartsTheNewTrackAtLevel) {
    auto sfx = make();
    sfx->play_music("music_race");
    EXPECT_EQ(sfx->track(), "music_race");  // current at once
    EXPECT_EQ(audio.music_started().size(), 1u);
    sfx->update(0.2);
    // The first 0.2 s takes 15.5 dB off, from -9 to -24.5. Another 0.2 s at that rate would reach
    // -40, and by then the new track has replaced the old one, at full level and with no fade in.
    EXPECT_NEAR(audio.music_db(), -24.5, 1e-9);
    EXPECT_EQ(audio.music_started().size(), 1u);
    sfx->update(0.2);
    EXPECT_EQ(last_track(), "music_race");
    EXPECT_DOUBLE_EQ(audio.music_db(), -9.0);
}

// Only the end state is checked: the later name wins, and the level is back at -9. Whether
// music_race was started on the way is left open.
TEST_F(SfxTest, SecondChangeDuringAFadeLeavesTheLaterTrack) {
    auto sfx = make();
    sfx->play_music("music_race");
    sfx->update(0.2);
    sfx->play_music("music_party");
    run(*sfx, 1.0);
    EXPECT_EQ(sfx->track(), "music_party");
    EXPECT_EQ(last_track(), "music_party");
    EXPECT_DOUBLE_EQ(audio.music_db(), -9.0);
}

TEST_F(SfxTest, DuckLowersTheMusicByEightDecibels) {
    auto sfx = make();
    sfx->duck(true);
    // The duck acts at once, without an update: -9 - 8 = -17.
    EXPECT_DOUBLE_EQ(audio.music_db(), -17.0);
    sfx->duck(false);
    EXPECT_DOUBLE_EQ(audio.music_db(), -9.0);
}

TEST_F(SfxTest, TrackChangeWhileDuckedKeepsTheDuck) {
    auto sfx = make();
    sfx->duck(true);
    sfx->play_music("music_survival");
    run(*sfx, 1.0);
    EXPECT_EQ(last_track(), "music_survival");
    // The new track's starting level must include the duck. Starting it at the plain -9 would undo
    // the duck in the middle of whatever asked for it.
    EXPECT_DOUBLE_EQ(audio.music_db(), -17.0);
    sfx->duck(false);
    EXPECT_DOUBLE_EQ(audio.music_db(), -9.0);
}

TEST_F(SfxTest, MusicOffAndOnResumesTheTrackChosenWhileOff) {
    auto sfx = make();
    sfx->set_music(false);
    EXPECT_FALSE(audio.is_music_playing());
    // While the music is off, a change only stores the name. Nothing starts until set_music(true),
    // which then picks up the stored track.
    sfx->play_music("music_bear");
    run(*sfx, 1.0);
    EXPECT_FALSE(audio.is_music_playing());
    EXPECT_EQ(audio.music_started().size(), 1u);
    sfx->set_music(true);
    EXPECT_TRUE(audio.is_music_playing());
    EXPECT_EQ(last_track(), "music_bear");
}

// The end of a fade normally starts the next track, so it has to respect the switch; otherwise the
// updates in run() would bring the music back.
TEST_F(SfxTest, MusicSwitchedOffDuringAFadeStaysOff) {
    auto sfx = make();
    sfx->play_music("music_race");
    sfx->update(0.2);
    sfx->set_music(false);
    run(*sfx, 1.0);
    EXPECT_FALSE(audio.is_music_playing());
    sfx->set_music(true);
    EXPECT_EQ(last_track(), "music_race");
    EXPECT_DOUBLE_EQ(audio.music_db(), -9.0);
}

TEST_F(SfxTest, AutotestNeverStartsTheMusic) {
    auto sfx = make({"--autotest"});
    // The switch and the track name behave as usual under --autotest, so neither of them tells
    // whether music can be heard.
    EXPECT_TRUE(sfx->music_on());
    EXPECT_TRUE(audio.music_started().empty());
    sfx->play_music("music_race");
    run(*sfx, 1.0);
    EXPECT_TRUE(audio.music_started().empty());
    EXPECT_EQ(sfx->track(), "music_race");
}

TEST_F(SfxTest, MusicSwitchIsSavedAndReadAtStart) {
    {
        auto sfx = make();
        sfx->set_music(false);
    }
    IniFile ini;
    ASSERT_EQ(ini.load(settings()), IniFile::LoadResult::OK);
    // The default is the opposite of the saved value, so a missing key fails the check instead of
    // passing by luck.
    EXPECT_FALSE(ini.get_bool("sunet", "muzica", true));
    audio.clear_played();
    // The fixture's audio has already seen the first Sfx start its track. With a recorder of its
    // own, an empty list here speaks for the second Sfx alone.
    NullAudio fresh;
    os = Os();
    Sfx again(fresh, *res, *data, os, clock);
    EXPECT_FALSE(again.music_on());
    EXPECT_TRUE(fresh.music_started().empty());
}

TEST_F(SfxTest, SavingTheMusicSwitchKeepsTheLanguage) {
    // The language service's key, as it writes it.
    IniFile lang;
    lang.set_text("joc", "limba", "en");
    ASSERT_TRUE(lang.save(settings()));
    auto sfx = make();
    // Two saves in a row: each must read the file and change only its own key, or the language
    // would be lost.
    sfx->set_music(false);
    sfx->set_music(true);
    IniFile ini;
    ASSERT_EQ(ini.load(settings()), IniFile::LoadResult::OK);
    EXPECT_EQ(ini.get_text("joc", "limba", ""), "en");
    EXPECT_TRUE(ini.get_bool("sunet", "muzica", false));
}

TEST_F(SfxTest, ASettingsFileThatCannotBeReadIsNeverWrittenOver) {
    // The text says muzica=false, so music_on() being true shows that nothing was taken from the
    // file. The switch then lives in memory only, because saving could destroy settings that the
    // player may still recover.
    for (const auto& h : hostile_test::hostile_files("[sunet]\nmuzica=false\n[joc]\nlimba=\"en\"\n")) {
        SCOPED_TRACE(h.what);
        hostile_test::make(h, settings());
        auto sfx = make();
        EXPECT_TRUE(sfx->music_on()) << "played on the default";
        sfx->set_music(false);
        EXPECT_FALSE(sfx->music_on()) << "the switch still works for this run";
        EXPECT_TRUE(hostile_test::untouched(h, settings()));
    }
}

TEST_F(SfxTest, BrokenSettingsValueLeavesTheMusicOn) {
    // This file can be read; only the value is text where a boolean is expected, and it falls back
    // to on.
    std::ofstream(settings()) << "[sunet]\nmuzica=\"poate\"\n";
    auto sfx = make();
    EXPECT_TRUE(sfx->music_on());
    EXPECT_EQ(audio.music_started().size(), 1u);
}

TEST_F(SfxTest, VoiceGapDropsOrdinaryLinesOnly) {
    struct Case {
        bool first_important;
        double after;
        bool second_important;
        bool second_plays;
    };
    // An ordinary line is dropped 0.3 s after the previous one and plays after 0.45 s, so the gap
    // ends somewhere between. Important lines ignore the gap but still start a new one for the
    // ordinary lines behind them.
    const Case cases[] = {
        {false, 0.3, false, false},
        {false, 0.3, true, true},
        {false, 0.45, false, true},
        {true, 0.3, false, false},  // an important line moves the gap too
        {true, 0.3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first_important << " " << c.after << " " << c.second_important);
        audio.clear_played();
        clock.advance(10.0);
        // The takes last for seconds, and a busy player can also cause an ordinary line to be
        // dropped. Freeing them leaves the gap as the only possible reason.
        audio.update(60.0);  // every player free
        auto sfx = make();
        sfx->voice(1, "start", 0.0f, 1.0f, c.first_important);
        clock.advance(c.after);
        sfx->voice(1, "win", 0.0f, 1.0f, c.second_important);
        EXPECT_EQ(on("voice").size(), c.second_plays ? 2u : 1u);
    }
}

// On the clock: three lines at 0, one dropped for busy players at 0.5, one dropped for the gap at
// 0.8, and one that plays at 1.0. The last is only 0.2 s after the call at 0.8, so a line dropped
// by the gap does not extend it, while one dropped for busy players does.
TEST_F(SfxTest, LineDroppedForBusyPlayersStillBlocksOrdinaryLines) {
    auto sfx = make();
    for (int i = 0; i < 3; ++i) sfx->voice(1, "hit", 0.0f, 1.0f, true);
    ASSERT_EQ(on("voice").size(), 3u);
    clock.advance(0.5);
    sfx->voice(1, "fall");  // all three still talk: dropped
    EXPECT_EQ(on("voice").size(), 3u);
    audio.update(60.0);
    clock.advance(0.3);
    sfx->voice(1, "fall");  // players free, but within the gap of the dropped line
    EXPECT_EQ(on("voice").size(), 3u);
    clock.advance(0.2);
    sfx->voice(1, "fall");
    EXPECT_EQ(on("voice").size(), 4u);
}

TEST_F(SfxTest, ImportantLineCutsOffTheFirstPlayerAndSendsItToTheBack) {
    auto sfx = make();
    for (int i = 0; i < 5; ++i) sfx->voice(1, "win", 0.0f, 1.0f, true);
    const auto v = on("voice");
    ASSERT_EQ(v.size(), 5u);
    EXPECT_NE(v[0].player, v[1].player);
    EXPECT_NE(v[1].player, v[2].player);
    EXPECT_NE(v[0].player, v[2].player);
    EXPECT_EQ(v[3].player, v[0].player);
    EXPECT_TRUE(v[3].cut_off);
    // The fourth line took the first player and moved it to the back of the queue, so the fifth
    // takes the second. Without that move it would cut off the important line that had just begun.
    EXPECT_EQ(v[4].player, v[1].player);
}

TEST_F(SfxTest, WordlessVoiceUsesItsEffectsWithoutAGap) {
    auto sfx = make();
    for (const auto& [event, takes] : VoiceIndex::COUNTS) {
        SCOPED_TRACE(std::string(event));
        audio.clear_played();
        // These are ordinary lines and the clock stands still, so a gap would silence every event
        // after the first one with an effect.
        sfx->voice(0, event, -3.0f, 1.2f, false);
        const std::string_view effect = VoiceIndex::wordless(event);
        const auto fx = on("sfx");
        if (effect.empty()) {
            EXPECT_TRUE(audio.played().empty());
            continue;
        }
        ASSERT_EQ(fx.size(), 1u);
        EXPECT_EQ(fx[0].sound, effect);
        EXPECT_DOUBLE_EQ(fx[0].volume_db, -3.0);
        // 1.2 has no exact float form: widened to double it is off by about 5e-8, hence NEAR.
        // Values such as -3 and 1.25 are exact and can be compared directly.
        EXPECT_NEAR(fx[0].pitch, 1.2, 1e-6);
    }
    EXPECT_TRUE(on("voice").empty());
}

// Set 2 has no files here. "hit" falls back to "ow", while "start" has no wordless effect and
// stays silent, so two calls leave one play.
TEST_F(SfxTest, MissingTakeFallsBackToTheWordlessEffect) {
    auto sfx = make();
    sfx->voice(2, "hit", 0.0f, 1.0f, true);
    clock.advance(1.0);
    sfx->voice(2, "start", 0.0f, 1.0f, true);
    const auto fx = on("sfx");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0].sound, "ow");
    EXPECT_TRUE(on("voice").empty());
}

TEST_F(SfxTest, SetsAndEventsOutsideTheTablesAreIgnored) {
    auto sfx = make();
    sfx->voice(5, "hit", 0.0f, 1.0f, true);
    sfx->voice(1, "dance", 0.0f, 1.0f, true);
    EXPECT_TRUE(audio.played().empty());
    sfx->voice(1, "hit");  // no gap was taken by the ignored calls
    EXPECT_EQ(on("voice").size(), 1u);
}

TEST_F(SfxTest, TakeComesFromTheSetFolderWithinTheEventsCount) {
    auto sfx = make();
    for (int i = 0; i < 20; ++i) {
        audio.update(60.0);
        sfx->voice(1, "freeze", -9.0f, 0.9f, true);
    }
    const auto v = on("voice");
    ASSERT_EQ(v.size(), 20u);
    for (const auto& p : v) {
        SCOPED_TRACE(p.path);
        // Either take is accepted each time, so the test does not depend on how the choice is
        // made, only on its staying within the event's count of 2.
        EXPECT_TRUE(p.sound == "freeze_1" || p.sound == "freeze_2");
        EXPECT_NE(p.path.find("/sounds/voci/lavri/"), std::string::npos);
        EXPECT_DOUBLE_EQ(p.volume_db, -9.0);
        EXPECT_NEAR(p.pitch, 0.9, 1e-6);
    }
}

TEST_F(SfxTest, DebugLineNamesTheTakeAndTheSet) {
    captured.clear();
    zlog::set_sink(capture, nullptr);
    auto sfx = make({}, {{"ZIBO_DBG", "1"}});
    sfx->voice(1, "lose", 0.0f, 1.0f, true);
    // The sink is taken out before the asserts, since a failing ASSERT leaves the test at once and
    // would keep it installed for the tests that follow.
    zlog::set_sink(nullptr, nullptr);
    const auto voce = std::find_if(captured.begin(), captured.end(), [](const std::string& l) { return l.rfind("VOCE ", 0) == 0; });
    ASSERT_NE(voce, captured.end());
    EXPECT_NE(voce->find("lavri/lose_"), std::string::npos);
}

TEST_F(SfxTest, NoDebugLineWithoutTheSwitch) {
    captured.clear();
    zlog::set_sink(capture, nullptr);
    auto sfx = make();
    sfx->voice(1, "lose", 0.0f, 1.0f, true);
    zlog::set_sink(nullptr, nullptr);
    for (const std::string& line : captured) EXPECT_NE(line.rfind("VOCE ", 0), 0u) << line;
}

TEST_F(SfxTest, HasVoicesFollowsTheProbeTake) {
    auto sfx = make();
    EXPECT_TRUE(sfx->has_voices());
    // The same Sfx must notice the removal, so the answer comes from the disk at each call and not
    // from a value kept since the start.
    fs::remove(dir + "/res/" + std::string(VoiceIndex::PROBE));
    EXPECT_FALSE(sfx->has_voices());
}

TEST(VoiceIndex, TakePathsStayInsideTheTables) {
    struct Case {
        int bank;
        std::string_view event;
        int take;
        std::string_view path;
    };
    // Sets run from 1 to 4 and takes from 1 to the event's count; anything else gives an empty
    // path. "freeze" has two takes, so its take 3 is empty. The files themselves are not
    // consulted.
    const Case cases[] = {
        {1, "start", 1, "sounds/voci/lavri/start_1.ogg"},
        {4, "lose", 3, "sounds/voci/robo/lose_3.ogg"},
        {2, "freeze", 2, "sounds/voci/chit/freeze_2.ogg"},
        {2, "freeze", 3, ""},
        {0, "hit", 1, ""},
        {5, "hit", 1, ""},
        {3, "dance", 1, ""},
        {3, "hit", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bank << " " << c.event << " " << c.take);
        EXPECT_EQ(VoiceIndex::take_path(c.bank, c.event, c.take), c.path);
    }
}

TEST(VoiceIndex, EveryEventHasItsTakesAndWordlessSound) {
    struct Case {
        std::string_view event;
        int takes;
        std::string_view wordless;
    };
    const Case cases[] = {
        {"start", 4, ""},  {"fall", 4, "wee"},  {"hit", 4, "ow"},     {"fire", 3, "yelp"},  {"freeze", 2, "yelp"},
        {"push", 4, ""},   {"pickup", 3, ""},   {"boost", 2, ""},     {"respawn", 3, ""},   {"finish", 3, ""},
        {"win", 3, ""},    {"lose", 3, "womp"}, {"dance", 0, ""},     {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(VoiceIndex::takes(c.event), c.takes);
        EXPECT_EQ(VoiceIndex::wordless(c.event), c.wordless);
        for (int bank = 1; bank <= 4; ++bank) {
            // The last take has a path and the one after it has none. For an unknown event the
            // count is 0, so takes 0 and 1 must both come out empty.
            EXPECT_EQ(VoiceIndex::take_path(bank, c.event, c.takes).empty(), c.takes == 0);
            EXPECT_TRUE(VoiceIndex::take_path(bank, c.event, c.takes + 1).empty());
        }
    }
    // The table above covers twelve real events and two unknown ones. An event added to COUNTS
    // fails here until this number is raised, which is the moment to add its row.
    EXPECT_EQ(VoiceIndex::COUNTS.size(), 12u);
}

// A room server hears nothing: it never opens a music track nor decodes an effect or a voice.
TEST_F(SfxTest, DedicatedRoomOpensNoTrackAndPlaysNothing) {
    auto sfx = make({"--dedicated"});
    sfx->play_music("music_race");
    run(*sfx, 1.0);
    sfx->play("jump");
    sfx->voice(1, "start", 0.0f, 1.0f, true);
    sfx->voice(0, "start", 0.0f, 1.0f, true);
    // Elsewhere this call starts the current track; in a dedicated room even that must open
    // nothing.
    sfx->set_music(true);
    EXPECT_EQ(sfx->track(), "music_race") << "the round still names its track";
    EXPECT_TRUE(audio.track_path(0).empty()) << "no track was opened";
    EXPECT_TRUE(audio.music_started().empty());
    EXPECT_FALSE(audio.is_music_playing());
    EXPECT_TRUE(audio.played().empty());
}
