#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "round/controller/round_seams.h"
#include "round/results/results_model.h"
#include "round/results/results_podium.h"
#include "round/results/results_text.h"
#include "round/results/score_post.h"

struct GameSwitches;
class Hud;
class Racer;
class ResultsShow;
class ResultsVote;

// What the results need beyond the controller; each may be null or empty.
struct ResultsDeps {
    ResultsShow* show = nullptr;
    Hud* hud = nullptr;
    ResultsVote* vote = nullptr;
    std::string records_path;  // the records file in the data folder; empty keeps no records
};

// The end of a round: ranking and qualifiers, podium, title, table, local record, experience,
// score post, console lines, and the way on. Keeps a text model of what it shows.
class Results final : public RoundResults {
public:
    static constexpr double VOICE_DELAY = 0.9;
    static constexpr double AUTOTEST_WAIT = 1.0;
    static constexpr double SHOT_AFTER = 1.5;
    // An autotest waiting for its results shot gives up after this long.
    static constexpr double SHOT_GIVE_UP = 10.0;
    static constexpr float PODIUM_PROTECT = 1.0e6f;  // seconds: for as long as the results show

    // Where `_continue` went, in the order the cases are tried.
    enum class Next { NONE, CUP_ROUND, NEXT_ROUND, LOBBY, QUIT, REPLAY };

    explicit Results(ResultsDeps deps = {});
    ~Results() override;

    // Host and offline: ranks, qualifies, sends the record (host) and presents.
    void present(Main& main) override;
    void frame(Main& main, double delta) override;
    // Client: the host's record (peer 1 only) for this round, once.
    void net_results(Main& main, const Value& data, int from_peer) override;
    void _continue(Main& main);
    [[nodiscard]] bool vote_running() const override { return _vote_running(); }
    void net_vote(Main& main, const Value& data) override;
    void vote_from(Main& main, int peer, int option) override;

    // Autotest with "--shots": the results shot is due SHOT_AFTER after the results and the
    // round continues only once it was taken.
    [[nodiscard]] bool shot_pending() const { return _shot_due && !_shot_taken; }
    void shot_taken() { _shot_taken = true; }
    [[nodiscard]] double since_presented() const { return _since; }

    const ResultsModel& model() const { return _model; }
    [[nodiscard]] bool is_presented() const { return _presented; }
    Next next() const { return _next; }
    [[nodiscard]] std::vector<Racer*> podium() const { return _podium.racers(); }
    const ScorePost& score_post() const { return _post; }

private:
    void _present(Main& main, const std::vector<Racer*>& rank, const std::vector<Racer*>& qual);
    ResultsText::Facts _facts(const Main& main, const std::vector<Racer*>& rank, const std::vector<Racer*>& qual);
    std::vector<Racer*> _lineup(const Main& main, const std::vector<Racer*>& rank) const;
    void _stop_racers(Main& main) const;
    void _table(const Main& main, const std::vector<Racer*>& rank, const ResultsText::Facts& f);
    ResultsText::Row _row(const Main& main, const Racer& r) const;
    void _record_and_post(Main& main, const std::vector<Racer*>& rank, ResultsText::Facts& f);
    void _award_xp(Main& main, int place);
    void _console(const Main& main, const std::vector<Racer*>& rank, const ResultsText::Facts& f) const;
    void _send(Main& main, const std::vector<Racer*>& rank, const std::vector<Racer*>& qual) const;
    void _keys(Main& main);
    void _automatic(Main& main);
    [[nodiscard]] bool _vote_running() const;
    [[nodiscard]] const GameSwitches& _switches(const Main& main) const;
    [[nodiscard]] std::string _seat_name(const Main& main, int seat) const;
    // The first racer of the round in `seat`, or null.
    [[nodiscard]] static Racer* _racer_at(const Main& main, int seat);

    ResultsDeps _deps;
    ResultsModel _model;
    ResultsPodium _podium;
    ScorePost _post;
    std::map<int, int> _got;  // cup points of this round by seat
    bool _presented = false;
    bool _cup = false;
    bool _continued = false;
    Next _next = Next::NONE;
    double _since = 0.0;
    double _voice_t = -1.0;
    double _dedicated_t = -1.0;
    bool _shot_due = false;
    bool _shot_taken = false;
    bool _autotest = false;
};
