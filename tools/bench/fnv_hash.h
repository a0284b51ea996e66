#pragma once

// FNV-1a over raw bytes: the benches print it so equal prints mean the same round was played.

#include <cstddef>
#include <cstdint>

namespace bench {

class FnvHash {
public:
    void mix(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) _h = (_h ^ b[i]) * 16777619u;
    }
    template <typename T>
    void mix(const T& value) {
        mix(&value, sizeof value);
    }
    uint32_t value() const { return _h; }

private:
    uint32_t _h = 2166136261u;
};

}  // namespace bench
