#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// Names to positions in a list the caller keeps: an open-addressing table of positions and name
// hashes, so adding a name allocates nothing and a lookup compares about one name. The caller
// says which name a position holds (`name_of(pos)`), so no name is stored twice.
class NameIndex {
public:
    template <class NameOf>
    [[nodiscard]] std::optional<uint32_t> find(std::string_view name, NameOf name_of) const {
        if (_slots.empty()) return std::nullopt;
        const uint32_t h = hash(name);
        for (size_t i = h & _mask;; i = (i + 1) & _mask) {
            const Slot& s = _slots[i];
            if (s.pos == EMPTY) return std::nullopt;
            if (s.pos != GONE && s.hash == h && name_of(s.pos) == name) return s.pos;
        }
    }

    // `name` now stands for `pos`, whether it was there before or not.
    template <class NameOf>
    void put(std::string_view name, uint32_t pos, NameOf name_of) {
        if ((_used + 1) * 4 > _slots.size() * 3) _grow();
        const uint32_t h = hash(name);
        size_t free = SIZE_MAX;
        for (size_t i = h & _mask;; i = (i + 1) & _mask) {
            Slot& s = _slots[i];
            if (s.pos == EMPTY) {
                if (free == SIZE_MAX) {
                    free = i;
                    ++_used;
                }
                break;
            }
            if (s.pos == GONE) {
                if (free == SIZE_MAX) free = i;
                continue;
            }
            if (s.hash == h && name_of(s.pos) == name) {
                s.pos = pos;
                return;
            }
        }
        _slots[free] = Slot{pos, h};
        ++_count;
    }

    template <class NameOf>
    void erase(std::string_view name, NameOf name_of) {
        if (_slots.empty()) return;
        const uint32_t h = hash(name);
        for (size_t i = h & _mask;; i = (i + 1) & _mask) {
            Slot& s = _slots[i];
            if (s.pos == EMPTY) return;
            if (s.pos != GONE && s.hash == h && name_of(s.pos) == name) {
                s.pos = GONE;  // keeps the probe runs that pass here whole
                --_count;
                return;
            }
        }
    }

    void clear() {
        _slots.clear();
        _mask = 0;
        _used = 0;
        _count = 0;
    }
    [[nodiscard]] size_t size() const { return _count; }

    [[nodiscard]] static uint32_t hash(std::string_view name) {
        return static_cast<uint32_t>(std::hash<std::string_view>{}(name));
    }

private:
    static constexpr uint32_t EMPTY = UINT32_MAX;
    static constexpr uint32_t GONE = UINT32_MAX - 1;
    struct Slot {
        uint32_t pos = EMPTY;
        uint32_t hash = 0;
    };

    // Twice the live names, at least 16 slots; tombstones are dropped on the way.
    void _grow() {
        size_t size = 16;
        while (size * 3 < (_count + 1) * 4 * 2) size *= 2;
        std::vector<Slot> old = std::move(_slots);
        _slots.assign(size, Slot{});
        _mask = size - 1;
        _used = _count;
        for (const Slot& s : old) {
            if (s.pos == EMPTY || s.pos == GONE) continue;
            size_t i = s.hash & _mask;
            while (_slots[i].pos != EMPTY) i = (i + 1) & _mask;
            _slots[i] = s;
        }
    }

    std::vector<Slot> _slots;
    size_t _mask = 0;
    size_t _used = 0;   // slots not empty: live names and tombstones
    size_t _count = 0;  // live names
};
