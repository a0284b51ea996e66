#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/files/file_bytes.h"

// Text files as the game writes them: UTF-8 without NUL bytes. Anything else (UTF-16, binary
// junk, a block of zeros left by a crash) is NOT_TEXT rather than text to be parsed and saved over.

struct FileText {
    FileRead result = FileRead::MISSING;
    std::string text;  // empty unless OK; a byte-order mark is kept
};

[[nodiscard]] FileText read_text_file(const std::string& path, size_t max_bytes);

// Well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF) with no NUL.
[[nodiscard]] bool is_text(std::string_view bytes);
// `bytes` made text: each malformed sequence becomes U+FFFD and NUL bytes are dropped, so
// whatever the game writes reads back as text.
std::string to_text(std::string_view bytes);
