#pragma once

#include <functional>
#include <string>
#include <string_view>

class Session;
class Translator;
struct ScoreReply;

// One post of a race time to the online leaderboard: listens for exactly one answer and hands
// its toast text on. Disconnects itself on the answer and when destroyed.
class ScorePost {
public:
    using Toast = std::function<void(const std::string&)>;

    ScorePost() = default;
    ~ScorePost();
    ScorePost(const ScorePost&) = delete;
    ScorePost& operator=(const ScorePost&) = delete;

    // Refuses a second post while one waits, and a time that is not a positive finite number.
    // The toast is written through `tr`, which must outlive the wait.
    [[nodiscard]] bool post(Session& net, std::string_view board, double time, Toast toast, const Translator& tr);
    [[nodiscard]] bool is_waiting() const { return _net != nullptr; }
    int answers() const { return _answers; }

private:
    void _on_answer(const ScoreReply& reply);
    void _disconnect();

    Session* _net = nullptr;
    int _handle = 0;
    int _answers = 0;
    Toast _toast;
    const Translator* _tr = nullptr;
};
