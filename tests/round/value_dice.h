/*
 * Builds random Value trees and damages existing ones: any() grows a tree from the scalars of
 * number() and text(), and mutate() walks down a tree to alter one place. All draws come from the
 * one generator, so a result depends on the seed and on every draw before it; adding or moving a
 * draw changes the values that follow.
 */
#pragma once

#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "engine/core/value.h"

namespace fuzz_test {

// Seeded values of every type, with the edges the message decoders must check.
struct ValueDice {
    explicit ValueDice(uint32_t seed) : gen(seed) {}

    // n is the divisor and must not be zero; the result runs from 0 to n - 1.
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(gen() % n); }

    Value number() {
        const int64_t ints[] = {0, 1, -1, 2, 7, 8, 9, 10, 16, 17, 64, 65, 1'000'000, 1'000'001, 4'294'967'295,
                                4'294'967'296, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
        const double reals[] = {0.5, -0.0, 3.0, 1e300, -1e300, 9.5e15, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
        // True for two draws in three, so integers come twice as often as reals.
        if (below(3)) return Value(ints[below(std::size(ints))]);
        return Value(reals[below(std::size(reals))]);
    }

    Value text() {
        const char* const words[] = {"show", "cup", "single", "race", "bear", "final", "", "Lili", "nope",
                                     "race\n", "RACE", "0", "8", "-1"};
        if (below(3)) return Value(words[below(std::size(words))]);
        // Four in five of these strings have 0 to 19 bytes, the rest 5000. The bytes are
        // arbitrary, so zeros and invalid UTF-8 can occur.
        std::string s(below(5) ? below(20) : 5000, '\0');
        for (char& c : s) c = static_cast<char>(gen());
        return Value(std::move(s));
    }

    Value any(int depth = 0) {
        // Below depth 2 only the six cases without children can come up, which ends the recursion:
        // at most three containers lie inside one another.
        switch (below(depth > 2 ? 6 : 9)) {
            case 0: return Value();
            case 1: return Value(below(2) == 0);
            case 2: return number();
            case 3: return text();
            case 4: {
                const float odd[] = {0.0f, 1.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(), 1e30f};
                return Value(glm::vec3(odd[below(5)], odd[below(5)], odd[below(5)]));
            }
            case 5: return Value(glm::vec2(0.3f, std::numeric_limits<float>::infinity()));
            case 6: {
                Value::Array a;
                // Nine arrays in ten get 0 to 5 items, the others 300.
                for (uint32_t i = below(10) ? below(6) : 300; i > 0; --i) a.push_back(below(2) ? number() : any(depth + 1));
                return Value(std::move(a));
            }
            default: {
                Value::Dict d;
                // A key drawn twice overwrites its first value, so the dictionary can end up
                // smaller than the number drawn.
                for (uint32_t i = below(5); i > 0; --i) d[*text().as_text()] = any(depth + 1);
                return Value(std::move(d));
            }
        }
    }

    // Changes one spot somewhere in the tree: replaced, dropped, added to or duplicated.
    void mutate(Value& v) {
        // One time in four a filled container is not entered but replaced whole by the last line,
        // as empty ones and scalars are.
        if (Value::Dict* d = v.as_dict(); d && !d->empty() && below(4)) {
            auto it = std::next(d->begin(), below(static_cast<uint32_t>(d->size())));
            switch (below(6)) {
                case 0: d->erase(it); return;
                case 1: (*d)[*text().as_text()] = any(); return;
                default: mutate(it->second); return;
            }
        }
        if (Value::Array* a = v.as_array(); a && !a->empty() && below(4)) {
            const size_t at = below(static_cast<uint32_t>(a->size()));
            switch (below(6)) {
                case 0: a->erase(a->begin() + static_cast<std::ptrdiff_t>(at)); return;
                case 1: a->push_back((*a)[at]); return;
                case 2: a->insert(a->end(), 20, (*a)[at]); return;
                default: mutate((*a)[at]); return;
            }
        }
        v = below(2) ? number() : any();
    }

    std::mt19937 gen;
};

}  // namespace fuzz_test
