#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/ui/canvas_item.h"
#include "round/results/results_vote.h"
#include "round/show/show.h"

class FontCache;
class VotePanel;

// The vote for the next level of a party: three options, the players' votes by stick and jump
// (or a tap), the bots' votes after random delays, and the winner after 12 s or once everybody
// still playing has voted. The host or the offline machine runs it; a client mirrors the host's
// state and sends its own vote. Keeps a text model of its display.
class PartyVote final : public ResultsVote {
public:
    static constexpr double VOTE_TIME = 12.0;
    static constexpr double MIN_TIME = 3.0;  // all humans voted: the vote still lasts this long
    static constexpr double DONE_TIME = 2.0;
    static constexpr double SEND_EVERY = 0.25;
    static constexpr double BOT_MIN = 1.0;
    static constexpr double BOT_MAX = 7.0;
    static constexpr int OPTIONS = 3;

    struct Deps {
        // The options to vote on, the chosen next round, and the way on once the winner showed.
        std::function<std::vector<VoteOption>(int)> options;
        std::function<void(std::string_view, int)> set_next;
        std::function<void()> proceed;
        FontCache* fonts = nullptr;  // null: the display keeps only its text model
    };

    struct State {
        std::vector<VoteOption> opts;
        std::vector<int> counts;
        std::map<std::string, int> votes;  // "me", a peer id, or "b" and a seat
        double t = VOTE_TIME;
        int sel = 1;
        int mine = -1;
        int winner = -1;
        double done_t = 0.0;
    };

    // One option box as shown.
    struct Box {
        std::string name;
        std::string world;  // empty for a level without worlds
        std::string count;
        bool visible = true;
        bool gold = false;   // highlighted or the winner
        bool thick = false;  // the winner or this machine's vote
        enum class Fill { DARK, OWN, WINNER } fill = Fill::DARK;
    };
    struct Display {
        std::string title;
        std::vector<Box> boxes;
    };

    explicit PartyVote(Deps deps);
    ~PartyVote() override;

    void start(Main& main) override;
    [[nodiscard]] bool running() const override { return _exists; }
    void frame(Main& main, double delta) override;
    void net_vote(Main& main, const Value& data) override;
    void vote_from(Main& main, int peer, int option) override;
    // A tap on the canvas; inside an option box it highlights it and votes for it.
    void tapped(glm::vec2 pos);

    // Ignored without a vote, once decided, or for an option that does not exist.
    void _cast(const std::string& voter, int i);
    // The voters still playing: the local player, the remote players, the bots.
    [[nodiscard]] std::vector<std::string> voters(const Main& main) const;
    [[nodiscard]] int _humans_voted(const Main& main) const;

    const State& state() const { return _s; }
    const Display& display() const { return _display; }
    [[nodiscard]] const std::vector<std::pair<double, std::string>>& bots() const { return _bots; }
    static CanvasRect box_area(int i);

private:
    void _make(Main& main, std::vector<VoteOption> opts, std::vector<int> counts, double t);
    void _keys(Main& main);
    void _host_step(Main& main, double delta);
    void _decide(Main& main);
    void _send(Main& main) const;
    void _refresh(const Main& main);

    Deps _deps;
    State _s;
    Display _display;
    std::vector<std::pair<double, std::string>> _bots;  // delay, voter
    bool _exists = false;
    bool _client = false;
    bool _tap = false;  // a tap voted: acts as "jump" in the next step
    double _send_t = 0.0;
    NodeRef<VotePanel> _panel;
};
