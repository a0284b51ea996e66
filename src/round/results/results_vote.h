#pragma once

class Main;

// The party vote as the results start it; the vote continues the show by itself when it ends.
class ResultsVote {
public:
    virtual ~ResultsVote() = default;
    virtual void start(Main& main) = 0;
    [[nodiscard]] virtual bool running() const = 0;
};
