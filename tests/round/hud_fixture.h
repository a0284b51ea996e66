/*
 * Puts a whole round together for the display and results tests: a scripted show, a sound
 * recorder, a console recorder and the harness that joins them to the round. A test changes the
 * public fields, calls start() once to create the round and hand it to the tree, then either
 * updates the display itself or runs whole frames with step(), frames() or run_to_end(). The
 * display and the results read the same FakeShow, so what a test sets there reaches both.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "round/hud/hud.h"
#include "round/results/results.h"
#include "round/results/results_show.h"
#include "round/round_harness.h"
#include "round/services/sound_sink.h"

// A round with the display and the results plugged in, a scripted show and a sound recorder.
namespace hud_test {

class FakeShow final : public ResultsShow {
public:
    ShowMode mode() const override { return show_mode; }
    bool party() const override { return party_on; }
    bool is_last_round() const override { return last; }
    int64_t round_no() const override { return 1; }
    std::string round_label() const override { return label; }
    std::string_view level_id() const override { return level; }
    int variant() const override { return world; }
    std::string score_id() const override { return std::string(level); }
    std::string next_cup_title() const override { return next_title; }
    // Takes seats in finishing order: the first gets 10, the second 8, the third 6, and places
    // from the ninth on get 0. The points are added to the running totals, but the returned map
    // holds this round's gains alone.
    std::map<int, int> add_cup_points(std::span<const int> rank_ids) override {
        std::map<int, int> got;
        int place = 0;
        for (int seat : rank_ids) {
            const int win = place < 8 ? 10 - 2 * place : 0;
            ++place;
            points[seat] += win;
            got[seat] = win;
        }
        return got;
    }
    std::vector<int> standings() const override {
        std::vector<int> seats;
        for (const auto& [seat, pts] : points) seats.push_back(seat);
        // The seats come out of the map in ascending order and the sort is stable, so on equal
        // points the lower seat goes first. A seat with no entry in points is not listed.
        std::stable_sort(seats.begin(), seats.end(), [this](int a, int b) { return points.at(a) > points.at(b); });
        return seats;
    }
    int64_t points_of(int seat) const override {
        // Looks up without inserting; points[seat] would add the seat to the standings with 0.
        const auto it = points.find(seat);
        return it == points.end() ? 0 : it->second;
    }
    int add_xp(int64_t n) override {
        // The level is worked out from xp, so it has to be read before the addition. The result is
        // the new level when one was gained and 0 otherwise.
        const int before = my_level();
        xp += n;
        ++xp_adds;
        return my_level() > before ? my_level() : 0;
    }
    int my_level() const override;
    int64_t my_xp() const override { return xp; }
    // The seats of the last call replace the earlier ones, while the call names pile up in order.
    void next_round(std::span<const int> seats) override { next_seats.assign(seats.begin(), seats.end()); calls.push_back("next_round"); }
    void next_cup_round() override { calls.push_back("next_cup_round"); }
    void replay() override { calls.push_back("replay"); }
    void to_menu() override { calls.push_back("to_menu"); }

    ShowMode show_mode = ShowMode::SINGLE;
    bool party_on = false;
    bool last = false;
    std::string label;
    std::string level = "race";
    int world = 0;
    std::string next_title;
    std::map<int, int64_t> points;
    int64_t xp = 0;
    int xp_adds = 0;
    std::vector<int> next_seats;
    std::vector<std::string> calls;
};

}  // namespace hud_test

#include "kit/look.h"

// Defined down here because Look comes from the include just above.
inline int hud_test::FakeShow::my_level() const { return Look::level_of(xp); }

namespace hud_test {

// Keeps the names in the order played and drops volume and pitch. Voices are kept apart as
// "set:event", so count() does not see them.
class SoundLog final : public SoundSink {
public:
    void play(std::string_view name, float /*db*/, float /*pitch*/) override { played.emplace_back(name); }
    void voice(int set, std::string_view event, float, float, bool) override {
        voices.push_back(std::to_string(set) + ":" + std::string(event));
    }
    int count(std::string_view name) const { return static_cast<int>(std::count(played.begin(), played.end(), name)); }
    std::vector<std::string> played;
    std::vector<std::string> voices;
};

// Console lines captured while it lives.
class ConsoleLog {
public:
    // The log has one sink, which gets this object's address: the object has to stay where it is,
    // and a second one would take over the lines. The destructor clears the sink, so that no line
    // reaches a dead object.
    ConsoleLog() { zlog::set_sink(&ConsoleLog::take, this); }
    ~ConsoleLog() { zlog::set_sink(nullptr, nullptr); }
    bool has(std::string_view part) const {
        return std::any_of(lines.begin(), lines.end(), [part](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    std::vector<std::string> lines;

private:
    // The sink is a plain function, so the object comes back through the pointer given at
    // registration.
    static void take(std::string_view line, void* self) { static_cast<ConsoleLog*>(self)->lines.emplace_back(line); }
};

// Members are built in the order declared, not the order of the initializer list: show comes
// before hud, and both before results, which hold pointers to them.
struct HudHarness {
    explicit HudHarness(round_test::TestSetup setup = {}, std::string records = {}, KeyPlatform platform = KeyPlatform::PAD,
                        FontCache* fonts = nullptr)
        : round(std::move(setup)),
          hud(deps(&show, platform, fonts)),
          results(ResultsDeps{&show, &hud, nullptr, std::move(records)}) {}

    // Static, because it runs while the harness is still being built.
    static HudDeps deps(const ResultsShow* show, KeyPlatform platform, FontCache* fonts) {
        HudDeps d;
        d.fonts = fonts;
        d.show = show;
        d.platform = platform;
        return d;
    }

    Main& start() {
        // Starts from the round's own services and swaps in the recorders. os and translator
        // replace the round's own when a test has set them, which it has to do before this call.
        RoundServices s = round.services();
        s.hud = &hud;
        s.results = &results;
        s.sound = &sound;
        if (os) s.os = os;
        if (translator) s.translator = translator;
        auto made = std::make_unique<Main>(s);
        // The pointer is kept before ownership moves to the tree.
        round.main = made.get();
        round.tree.root().add_child(std::move(made));
        return *round.main;
    }
    // One physics step and one frame.
    void step() {
        // Physics goes first, so the frame shows the state that this step produced.
        round.step();
        round.tree.frame_update(round_test::RoundHarness::STEP);
        round.tree.end_frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    // The cap of 24000 steps is 400 s of play. A round that does not end gives false instead of
    // hanging the test, so callers assert the result.
    bool run_to_end(int max_steps = 60 * 400) {
        for (int i = 0; i < max_steps && round.main->state() != Main::State::RESULTS; ++i) step();
        return round.main->state() == Main::State::RESULTS;
    }
    Main& main() { return *round.main; }

    FakeShow show;
    SoundLog sound;
    const Os* os = nullptr;
    const Translator* translator = nullptr;
    round_test::RoundHarness round;
    Hud hud;
    Results results;
};

}  // namespace hud_test
