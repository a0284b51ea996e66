#pragma once

class Main;
class Value;

// The party vote as the results start it; the vote continues the show by itself when it ends.
class ResultsVote {
public:
    virtual ~ResultsVote() = default;
    virtual void start(Main& main) = 0;
    [[nodiscard]] virtual bool running() const = 0;
    // Every frame of the results, also on a client.
    virtual void frame(Main& /*main*/, double /*delta*/) {}
    // Client: the host's vote state. Host: a seated client's vote.
    virtual void net_vote(Main& /*main*/, const Value& /*data*/) {}
    virtual void vote_from(Main& /*main*/, int /*peer*/, int /*option*/) {}
};
