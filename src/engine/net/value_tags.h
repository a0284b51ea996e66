#pragma once

#include <cstdint>

// The byte before every value of the wire form, shared by the writer and the readers.
namespace value_tags {

enum Tag : uint8_t { NIL, FALSE, TRUE, INT, REAL, TEXT, VEC2, VEC3, FLOATS, ARRAY, DICT };

}  // namespace value_tags
