#pragma once

#include <string>
#include <vector>

class Main;
class Racer;
class ResultsShow;

// The live board of every racer with its place and status, refreshed every 0.3 s while the
// round runs. Lines are rich text with nested colour tags.
class LiveBoard {
public:
    static constexpr double REFRESH = 0.3;

    // Counts down; when due, rewrites `lines` and returns true. The first call is always due.
    bool tick(const Main& main, const ResultsShow* show, double delta, std::vector<std::string>& lines);
    void reset() { _timer = 0.0; }

    // Every line now, in board order.
    static void write(const Main& main, const ResultsShow* show, std::vector<std::string>& lines);
    // One racer's line at `place` (from 1).
    [[nodiscard]] static std::string line(const Main& main, const ResultsShow* show, const Racer& r, int place);
    // The racer's lives left as the board counts them.
    [[nodiscard]] static int lives_left(const Main& main, const Racer& r);

private:
    double _timer = 0.0;
};
