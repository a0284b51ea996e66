#pragma once

// Private to src/engine/physics.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// Members kept in the order of their join serials, with removal in O(log n): a removed member
// leaves a hole that tidy() or the next add closes, so freeing a whole level stays linear.
// Removal never moves members, so it is safe while the list is being walked.
// A member may be parked: for_each_awake() then passes over it without reading its entry, so a
// walk touches only the flags of members that have nothing to do.
template <class T>
class JoinList {
public:
    void add(uint64_t serial, T* item) {
        if (_holes * 2 > _items.size()) tidy();
        if (_items.empty() || _items.back().first < serial) {
            _items.emplace_back(serial, item);
            _parked.push_back(0);
            return;
        }
        const auto it = _find(serial);
        _parked.insert(_parked.begin() + (it - _items.begin()), 0);
        _items.insert(it, {serial, item});
    }

    // Serials are unique: the serial alone names the member.
    void remove(uint64_t serial) {
        auto it = _find(serial);
        if (it == _items.end() || it->first != serial || !it->second) return;
        it->second = nullptr;
        _unpark_at(static_cast<size_t>(it - _items.begin()));
        ++_holes;
    }

    void tidy() {
        if (_holes == 0) return;
        size_t kept = 0;
        for (size_t i = 0; i < _items.size(); ++i) {
            if (!_items[i].second) continue;
            _items[kept] = _items[i];
            _parked[kept++] = _parked[i];
        }
        _items.resize(kept);
        _parked.resize(kept);
        _holes = 0;
    }

    void clear() {
        _items.clear();
        _parked.clear();
        _holes = 0;
        _parked_count = 0;
    }

    void unpark(uint64_t serial) {
        auto it = _find(serial);
        if (it != _items.end() && it->first == serial) _unpark_at(static_cast<size_t>(it - _items.begin()));
    }
    void unpark_all() {
        if (_parked_count == 0) return;
        std::fill(_parked.begin(), _parked.end(), 0);
        _parked_count = 0;
    }
    bool parked(uint64_t serial) const {
        const size_t i = _index(serial);
        return i < _items.size() && _items[i].first == serial && _parked[i];
    }
    size_t parked_count() const { return _parked_count; }

    size_t size() const { return _items.size() - _holes; }
    bool empty() const { return size() == 0; }

    // Calls f for each member in join order. f may remove members, not add them.
    template <class F>
    void for_each(F&& f) const {
        for (size_t i = 0; i < _items.size(); ++i) {
            if (T* item = _items[i].second) f(item);
        }
    }

    // Calls f for each member not parked, in join order; f returns whether to park the member it
    // is on. f may remove members, not add them. Returns how many parked members were passed over.
    template <class F>
    size_t for_each_awake(F&& f) {
        size_t passed = 0;
        for (size_t i = 0; i < _items.size(); ++i) {
            if (_parked[i]) {
                ++passed;
                continue;
            }
            T* item = _items[i].second;
            if (item && f(item) && _items[i].second && !_parked[i]) {
                _parked[i] = 1;
                ++_parked_count;
            }
        }
        return passed;
    }

    std::vector<T*> members() const {
        std::vector<T*> out;
        out.reserve(size());
        for_each([&out](T* item) { out.push_back(item); });
        return out;
    }

private:
    using Entry = std::pair<uint64_t, T*>;

    // Where `serial` is or would go.
    size_t _index(uint64_t serial) const {
        const auto it = std::lower_bound(_items.begin(), _items.end(), serial,
                                         [](const Entry& e, uint64_t s) { return e.first < s; });
        return static_cast<size_t>(it - _items.begin());
    }
    typename std::vector<Entry>::iterator _find(uint64_t serial) { return _items.begin() + _index(serial); }

    void _unpark_at(size_t i) {
        if (!_parked[i]) return;
        _parked[i] = 0;
        --_parked_count;
    }

    std::vector<Entry> _items;
    std::vector<uint8_t> _parked;  // beside _items, one flag per entry
    size_t _holes = 0;
    size_t _parked_count = 0;
};
