#pragma once

// Private to src/engine/physics.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// Members kept in the order of their join serials, with removal in O(log n): a removed member
// leaves a hole that tidy() or the next add closes, so freeing a whole level stays linear.
// Removal never moves members, so it is safe while the list is being walked.
template <class T>
class JoinList {
public:
    void add(uint64_t serial, T* item) {
        if (_holes * 2 > _items.size()) tidy();
        if (_items.empty() || _items.back().first < serial) {
            _items.emplace_back(serial, item);
            return;
        }
        _items.insert(_find(serial), {serial, item});
    }

    // Serials are unique: the serial alone names the member.
    void remove(uint64_t serial) {
        auto it = _find(serial);
        if (it == _items.end() || it->first != serial || !it->second) return;
        it->second = nullptr;
        ++_holes;
    }

    void tidy() {
        if (_holes == 0) return;
        std::erase_if(_items, [](const Entry& e) { return e.second == nullptr; });
        _holes = 0;
    }

    void clear() {
        _items.clear();
        _holes = 0;
    }

    size_t size() const { return _items.size() - _holes; }
    bool empty() const { return size() == 0; }

    // Calls f for each member in join order. f may remove members, not add them.
    template <class F>
    void for_each(F&& f) const {
        for (size_t i = 0; i < _items.size(); ++i) {
            if (T* item = _items[i].second) f(item);
        }
    }

    std::vector<T*> members() const {
        std::vector<T*> out;
        out.reserve(size());
        for_each([&out](T* item) { out.push_back(item); });
        return out;
    }

private:
    using Entry = std::pair<uint64_t, T*>;

    typename std::vector<Entry>::iterator _find(uint64_t serial) {
        return std::lower_bound(_items.begin(), _items.end(), serial,
                                [](const Entry& e, uint64_t s) { return e.first < s; });
    }

    std::vector<Entry> _items;
    size_t _holes = 0;
};
