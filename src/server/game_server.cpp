/*
 * Builds the parts of the server and ties them to one io_context. The constructor makes what needs
 * no outside resource; open then adds the database, the router and the listening front, and starts
 * the repeating tick. Requests reach the router and the rooms through hooks that capture this
 * object. After open, run or poll drives everything, and stop ends it.
 */
#include "server/game_server.h"

#include <chrono>
#include <csignal>
#include <ctime>

#include <boost/asio.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "server/address_limits.h"
#include "server/api_router.h"
#include "server/http_front.h"
#include "server/room_table.h"
#include "server/score_store.h"

namespace asio = boost::asio;

struct GameServer::Timers {
    explicit Timers(asio::io_context& io) : tick(io), signals(io) {}
    asio::steady_timer tick;
    asio::signal_set signals;
    RealClock clock;
};

GameServer::GameServer(ServerSettings settings, std::function<int64_t()> unix_now)
    : _settings(std::move(settings)), _unix_now(std::move(unix_now)), _io(std::make_unique<asio::io_context>()) {
    // Filled in once here, so the rest of the class can call _unix_now without testing it.
    if (!_unix_now) _unix_now = [] { return static_cast<int64_t>(std::time(nullptr)); };
    // The timers come before the rooms because their clock supplies the seed bits.
    _timers = std::make_unique<Timers>(*_io);
    _rooms = std::make_unique<RoomTable>(_settings, _timers->clock.seed_bits());
    _limits = std::make_unique<AddressLimits>(_settings);
}

GameServer::~GameServer() {
    // The loop is stopped and the front let go before the rooms are cleared, as the front's hooks
    // look rooms up.
    stop();
    _front.reset();
    _rooms->clear();
}

double GameServer::_now() const { return _timers->clock.now(); }

bool GameServer::open(std::string* error) {
    _scores = ScoreStore::open(_settings.db, error);
    if (!_scores) return false;
    // The router keeps references to all three, so they must stay in place as long as it is used.
    _router = std::make_unique<ApiRouter>(*_scores, *_rooms, *_limits);
    HttpFront::Hooks hooks;
    hooks.api = [this](const ApiRequest& r) { return _router->handle(r); };
    hooks.room_port = [this](std::string_view code) { return _rooms->port(code); };
    // Joining a room draws on the same READ bucket as the API's reads.
    hooks.may_join = [this](std::string_view address, double now) {
        return _limits->take(address, AddressLimits::Kind::READ, now);
    };
    hooks.now = [this] { return _now(); };
    hooks.unix_now = [this] { return _unix_now(); };
    _front = std::make_unique<HttpFront>(*_io, _settings, std::move(hooks));
    if (!_front->listen(error)) return false;
    zlog::info("server", "listening on " + _settings.listen + ":" + std::to_string(port()) + ", scores in " + _settings.db);
    _tick();
    return true;
}

void GameServer::_tick() {
    const double now = _now();
    _rooms->tick(now);
    // The negative start value makes the first tick prune. After that it runs once an hour, or on
    // the very next tick while a prune is unfinished; each batch restarts the hour.
    if (_last_prune < 0.0 || now - _last_prune >= PRUNE_EVERY || _scores->prune_unfinished()) {
        _last_prune = now;
        if (const int dropped = _scores->prune(_unix_now(), PRUNE_BATCH); dropped > 0) {
            zlog::info("scores", "pruned " + std::to_string(dropped) + " old posts");
        }
    }
    // Set again only after the work is done, so a slow tick delays the next one and ticks do not
    // pile up.
    _timers->tick.expires_after(std::chrono::milliseconds(static_cast<int>(TICK * 1000)));
    _timers->tick.async_wait([this](boost::system::error_code ec) {
        // A cancelled wait arrives with an error, and that ends the chain of ticks.
        if (!ec) _tick();
    });
}

void GameServer::run() { _io->run(); }

void GameServer::stop_on_signals() {
    _timers->signals.add(SIGINT);
    _timers->signals.add(SIGTERM);
    _timers->signals.async_wait([this](boost::system::error_code ec, int) {
        if (ec) return;
        zlog::info("server", "stopping");
        stop();
    });
}

void GameServer::poll() {
    _io->poll();
    // The rooms are looked at on each poll, whether or not the tick timer is due.
    _rooms->tick(_now());
}

// Can be called more than once, as by a signal and then the destructor, and also before open, when
// there is no front.
void GameServer::stop() {
    _timers->tick.cancel();
    boost::system::error_code ec;
    _timers->signals.cancel(ec);
    if (_front) _front->close();
    _io->stop();
}

uint16_t GameServer::port() const { return _front ? _front->port() : 0; }
