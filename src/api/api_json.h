#pragma once

#include <optional>
#include <string_view>

#include "engine/core/value.h"

// An answer body of the game server as a Value: a JSON object, nested at most eight deep (deeper
// parts, and whole numbers beyond the 64-bit range, read as nil); none for anything else.
[[nodiscard]] std::optional<Value> api_object(std::string_view body);
