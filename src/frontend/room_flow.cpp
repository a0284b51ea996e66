/*
 * Drives a room from request to readiness through callbacks. create() posts for a new room and
 * takes its code from the answer, while join() starts with a code in hand; both then meet in
 * _answer(), which asks for the room's status, pauses through the after hook and asks again. An
 * empty _wait_code marks the creation stage, a filled one the status stage. Starting, cancelling
 * and ending a wait raise _generation, and answers or pauses that carry an older number are
 * dropped.
 */
#include "frontend/room_flow.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "api/api_errors.h"
#include "net/net_links.h"

namespace {

constexpr std::string_view CANNOT_START = "Nu ma pot conecta la server.";
constexpr std::string_view NO_ANSWER = "Nu ma pot conecta la server (verifica internetul).";
constexpr std::string_view NOT_STARTED = "Camera nu a pornit. Incearca din nou.";

// A text from the server as shown: one line of printable characters, cut short.
std::string shown(std::string_view s, size_t max) {
    std::string out;
    for (char c : s) {
        // The cast matters: where char is signed, UTF-8 bytes from 0x80 up would be negative and
        // be dropped as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
        out += c;
        if (out.size() >= max) break;
    }
    return out;
}

// A code goes into URLs: exactly four digits, nothing else.
bool plain_code(std::string_view code) {
    return code.size() == 4 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

RoomFlow::RoomFlow(HttpRequests* http, std::string server_url, Hooks hooks)
    : _http(http), _url(std::move(server_url)), _hooks(std::move(hooks)) {}

RoomFlow::Reply RoomFlow::read(std::string_view body) {
    Reply r;
    // With exceptions off, a malformed body gives a discarded value, and the caller gets the
    // default Reply with object false.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return r;
    r.object = true;
    if (auto it = j.find("code"); it != j.end()) {
        if (it->is_string()) r.code = it->get<std::string>();
        // A numeric code is accepted too: 1234 becomes "1234", while 42 becomes "42", which
        // plain_code() refuses.
        if (it->is_number_integer()) r.code = std::to_string(it->get<int64_t>());
    }
    if (auto it = j.find("ready"); it != j.end() && it->is_boolean()) r.ready = it->get<bool>();
    if (auto it = j.find("error"); it != j.end()) {
        r.has_error = true;
        r.error = shown(it->is_string() ? it->get<std::string>() : it->dump(-1, ' ', false,
                                                                            nlohmann::json::error_handler_t::replace),
                        ERROR_BYTES_MAX);
    }
    return r;
}

std::string RoomFlow::_tr(std::string_view text) const {
    return _hooks.translate ? _hooks.translate(text) : std::string(text);
}

void RoomFlow::create() {
    ++_generation;
    // The empty code makes _answer() read the next reply as a creation.
    _wait_code.clear();
    if (!_send(true) && _hooks.fail) _hooks.fail(_tr(CANNOT_START));
}

void RoomFlow::join(std::string code) {
    ++_generation;
    _wait_code = std::move(code);
    _wait_t = 0.0;
    if (!plain_code(_wait_code) || !_send(false)) {
        if (_hooks.fail) _hooks.fail(_tr(CANNOT_START));
    }
}

bool RoomFlow::_send(bool creation) {
    if (!_http) return false;
    HttpRequest call;
    call.timeout = TIMEOUT;
    if (creation) {
        call.method = HttpMethod::POST;
        call.url = _url + "/api/rooms";
        call.body = "{}";
    } else {
        call.url = _url + "/api/rooms/" + _wait_code;
    }
    const uint64_t generation = _generation;
    return _http->start(std::move(call), _answers.bind<const HttpAnswer&>([this, generation](const HttpAnswer& a) {
        _answer(generation, a);
    }));
}

void RoomFlow::_answer(uint64_t generation, const HttpAnswer& a) {
    if (generation != _generation) return;
    auto fail = [this](std::string text) {
        // Raised before the hook runs, so a hook that calls create() or join() starts a flow that
        // this line cannot outdate afterwards.
        ++_generation;
        if (_hooks.fail) _hooks.fail(std::move(text));
    };
    if (a.error != HttpError::OK) return fail(_tr(NO_ANSWER));
    const Reply r = read(a.body);
    if (a.status != 200) {
        // The server refuses in English; the player reads the game's own words for it.
        if (const auto shown = r.has_error ? api_errors::shown_for(r.error) : std::nullopt) {
            std::string text = _tr(*shown);
            // Fills in the room code; in the creation stage it is still empty, so the placeholder
            // just disappears.
            if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, _wait_code);
            return fail(text);
        }
        std::string text = _tr("Eroare de server (%d).");
        if (const size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(a.status));
        return fail(text);
    }
    if (_wait_code.empty()) {
        if (!plain_code(r.code)) return fail(_tr(CANNOT_START));
        _wait_code = r.code;
        _wait_t = 0.0;
        if (_hooks.info) _hooks.info(_wait_code);
        // A status request that cannot start would leave the wait idle for ever.
        if (!_send(false)) fail(_tr(CANNOT_START));
        return;
    }
    if (r.ready) {
        ++_generation;
        if (_hooks.ready) _hooks.ready(_wait_code);
        return;
    }
    // Counts pauses, not clock time: after 30 unready answers the sum is exactly 15.0 and still
    // allowed, and the 31st makes it 15.5 and ends the wait.
    _wait_t += PAUSE;
    if (_wait_t > WAIT_MAX) return fail(_tr(NOT_STARTED));
    if (!_hooks.after) return;
    _hooks.after(PAUSE, _answers.bind<>([this, generation] {
        // After a cancel or a new flow during the pause there is nothing left to ask.
        if (_generation != generation) return;
        if (!_send(false)) {
            ++_generation;
            if (_hooks.fail) _hooks.fail(_tr(CANNOT_START));
        }
    }));
}
