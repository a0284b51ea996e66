#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class AddressLimits;
class RoomTable;
class ScoreStore;

// One API request as the front read it: method, target, body (within the cap) and the client's
// address; the clocks are the loop's monotonic seconds and Unix seconds.
struct ApiRequest {
    std::string method;
    std::string target;
    std::string body;
    std::string address;
    double now = 0.0;
    int64_t unix_now = 0;
};

// An answer: the status and a JSON object.
struct ApiResponse {
    int status = 200;
    std::string body;
};

// The game server's HTTP API, without sockets: POST /api/score, GET /api/top, POST /api/rooms
// and GET /api/rooms/<code>. Every field is checked; a refusal is a status other than 200 with
// an "error" text.
class ApiRouter {
public:
    ApiRouter(ScoreStore& scores, RoomTable& rooms, AddressLimits& limits)
        : _scores(scores), _rooms(rooms), _limits(limits) {}

    [[nodiscard]] ApiResponse handle(const ApiRequest& r);

    // The error object of a refusal.
    [[nodiscard]] static ApiResponse error(int status, std::string_view text);

private:
    using Handler = ApiResponse (ApiRouter::*)(const ApiRequest& r, std::string_view rest);
    struct Route {
        std::string_view method;
        std::string_view path;  // exact, or a prefix when it ends in "/"
        Handler handler;
    };
    static const Route ROUTES[];

    ApiResponse _post_score(const ApiRequest& r, std::string_view rest);
    ApiResponse _top(const ApiRequest& r, std::string_view rest);
    ApiResponse _create_room(const ApiRequest& r, std::string_view rest);
    ApiResponse _room_status(const ApiRequest& r, std::string_view rest);

    ScoreStore& _scores;
    RoomTable& _rooms;
    AddressLimits& _limits;
};
