#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "api/answer_handle.h"

class HttpRequests;
struct HttpAnswer;

// The way into an online room: create one on the game server or look one up by its code, then
// ask every 0.5 s until its room server is ready (at most 31 answers), and hand the code on.
// One request at a time; a cancelled flow ignores what still arrives.
class RoomFlow {
public:
    static constexpr double TIMEOUT = 10.0;
    static constexpr double PAUSE = 0.5;
    static constexpr double WAIT_MAX = 15.0;
    static constexpr size_t ERROR_BYTES_MAX = 200;

    struct Hooks {
        std::function<void(std::string)> info;   // the wait's info line
        std::function<void(std::string)> ready;  // the room can be joined
        std::function<void(std::string)> fail;   // the flow ended with this text
        std::function<void(double, std::function<void()>)> after;  // a one-shot timer
        std::function<std::string(std::string_view)> translate;   // the flow's own texts; none: as they are
    };

    // `http` may be null: every request then fails to start.
    RoomFlow(HttpRequests* http, std::string server_url, Hooks hooks);
    RoomFlow(const RoomFlow&) = delete;
    RoomFlow& operator=(const RoomFlow&) = delete;

    void create();
    void join(std::string code);
    void cancel() { ++_generation; }
    [[nodiscard]] double wait_count() const { return _wait_t; }

    // What an answer body says: its "code", "ready" and "error" members, any of them missing.
    struct Reply {
        bool object = false;
        std::string code;
        bool ready = false;
        std::string error;
        bool has_error = false;
    };
    [[nodiscard]] static Reply read(std::string_view body);

private:
    [[nodiscard]] bool _send(bool creation);
    [[nodiscard]] std::string _tr(std::string_view text) const;
    void _answer(uint64_t generation, const HttpAnswer& a);

    HttpRequests* _http;
    std::string _url;
    Hooks _hooks;
    std::string _wait_code;
    double _wait_t = 0.0;
    uint64_t _generation = 0;
    AnswerHandle _answers;  // answers and pauses that end after the flow has gone call nothing
};
