#pragma once

// What the owner of a WebSocket link sees of it, whatever the stream under it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

using WsBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Who hears what a link reads. Links call it only inside the owner's poll.
class WsLinkOwner {
public:
    virtual ~WsLinkOwner() = default;
    virtual void on_frame(int id, std::span<const uint8_t> frame) = 0;
    virtual void on_lost(int id, std::string_view why) = 0;
};

// The part of a link its owner sees, whatever the stream under it.
class WsLinkBase {
public:
    virtual ~WsLinkBase() = default;
    virtual void start_reading() = 0;
    // Queues one frame. A sequenced one replaces the sequenced frames still waiting: only the
    // newest counts, and a slow link should not fall further behind.
    virtual void write(WsBytes frame, bool sequenced) = 0;
    // Sends what is queued, then closes; reports nothing.
    virtual void finish() = 0;
    // Closes at once; reports nothing.
    virtual void abort() = 0;

    [[nodiscard]] bool done() const { return _done; }
    [[nodiscard]] size_t queued_bytes() const { return _queued; }
    // Frames queued behind the one being written: they go only once its completion is handled.
    [[nodiscard]] bool has_waiting() const { return _waiting; }
    void attach(WsLinkOwner* owner, int id) {
        _owner = owner;
        _id = id;
    }
    void detach() { _owner = nullptr; }

protected:
    WsLinkOwner* _owner = nullptr;
    int _id = 0;
    bool _done = false;
    bool _waiting = false;
    size_t _queued = 0;
};
