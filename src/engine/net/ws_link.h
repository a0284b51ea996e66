#pragma once

// The open WebSocket of one peer, shared by the WebSocket server and client. Beast lives only in
// the translation units that include this file.
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "engine/net/ws_frame.h"
#include "engine/net/ws_link_base.h"

// Closes the socket under a websocket stream. Errors are of no use here: a timed stream's close
// reports none, and a bare socket's would throw without an error code to take them.
template <class Ws>
void close_lowest(Ws& ws) {
    auto& lowest = boost::beast::get_lowest_layer(ws);
    if constexpr (requires(boost::beast::error_code& ec) { lowest.close(ec); }) {
        boost::beast::error_code ec;
        lowest.close(ec);
    } else {
        lowest.close();
    }
}

// `Ws` is a Beast websocket stream over a TCP socket or stream, with or without TLS.
template <class Ws>
class WsLink final : public WsLinkBase, public std::enable_shared_from_this<WsLink<Ws>> {
public:
    // A peer silent this long, pings unanswered, is gone (a cable pulled sends no close).
    static constexpr std::chrono::seconds IDLE_TIMEOUT{20};

    template <class... Args>
    explicit WsLink(Args&&... args) : ws(std::forward<Args>(args)...) {}

    // Before the WebSocket handshake: binary frames, the message cap, keep-alive pings. With
    // `loop_keepalive` the owner pings and times out on its loop clock (`take_heard`, `ping`):
    // the stream's own idle timer would be re-armed on every message read.
    void configure(size_t max_message, boost::beast::role_type role, bool loop_keepalive = false) {
        auto timeouts = boost::beast::websocket::stream_base::timeout::suggested(role);
        timeouts.handshake_timeout = boost::beast::websocket::stream_base::none();  // the loop clock decides
        timeouts.idle_timeout = IDLE_TIMEOUT;
        timeouts.keep_alive_pings = true;
        if (loop_keepalive) {
            timeouts.idle_timeout = boost::beast::websocket::stream_base::none();
            timeouts.keep_alive_pings = false;
            ws.control_callback([this](boost::beast::websocket::frame_type, boost::beast::string_view) { _heard = true; });
        }
        ws.set_option(timeouts);
        ws.binary(true);
        ws.read_message_max(max_message + WsFrame::OVERHEAD);
    }

    void start_reading() override {
        ws.async_read(_in, [self = this->shared_from_this()](boost::beast::error_code ec, size_t) {
            self->_on_read(ec);
        });
    }

    void write(WsBytes frame, bool sequenced) override {
        if (_done || _finishing) return;
        if (sequenced) {
            for (auto it = _queue.begin() + (_writing ? 1 : 0); it != _queue.end();) {
                if (!it->sequenced) {
                    ++it;
                    continue;
                }
                _queued -= it->bytes->size();
                it = _queue.erase(it);
            }
        }
        _queued += frame->size();
        _queue.push_back(Out{std::move(frame), sequenced});
        if (!_writing) _write_next();
        this->_waiting = _queue.size() > 1;
    }

    void finish() override {
        _owner = nullptr;
        _finishing = true;
        if (!_writing && !_done) _close_gracefully();
    }

    // True when anything came in since the last call.
    bool take_heard() { return std::exchange(_heard, false); }
    // One ping at a time; its pong counts as heard.
    void ping() {
        if (_pinging || _done || _finishing) return;
        _pinging = true;
        ws.async_ping({}, [self = this->shared_from_this()](boost::beast::error_code) { self->_pinging = false; });
    }

    void abort() override {
        _owner = nullptr;
        _done = true;
        close_lowest(ws);
    }

    Ws ws;

private:
    struct Out {
        WsBytes bytes;
        bool sequenced = false;
    };

    void _on_read(boost::beast::error_code ec) {
        if (ec) return _lost(ec == boost::beast::websocket::error::message_too_big ? "oversize message" : ec.message());
        if (!ws.got_binary()) return _lost("a text frame");
        const auto data = _in.cdata();
        _heard = true;
        if (_owner) _owner->on_frame(_id, {static_cast<const uint8_t*>(data.data()), data.size()});
        _in.consume(_in.size());
        // The owner may have let go of the link while it handled the frame.
        if (_owner && !_done) start_reading();
    }

    void _write_next() {
        this->_waiting = _queue.size() > 1;
        if (_queue.empty()) {
            _writing = false;
            if (_finishing && !_done) _close_gracefully();
            return;
        }
        _writing = true;
        ws.async_write(boost::asio::buffer(*_queue.front().bytes),
                       [self = this->shared_from_this()](boost::beast::error_code ec, size_t) { self->_on_write(ec); });
    }

    void _on_write(boost::beast::error_code ec) {
        if (ec) return _lost(ec.message());
        _queued -= _queue.front().bytes->size();
        _queue.pop_front();
        _write_next();
    }

    void _close_gracefully() {
        ws.async_close(boost::beast::websocket::close_code::normal, [self = this->shared_from_this()](auto) {
            self->_done = true;
            close_lowest(self->ws);
        });
    }

    void _lost(std::string_view why) {
        if (_done) return;
        _done = true;
        close_lowest(ws);
        if (WsLinkOwner* owner = _owner) {
            _owner = nullptr;
            owner->on_lost(_id, why);
        }
    }

    boost::beast::flat_buffer _in;
    std::deque<Out> _queue;
    bool _writing = false;
    bool _finishing = false;
    bool _heard = false;
    bool _pinging = false;
};
