#pragma once

#include <string>
#include <string_view>

// Console output. `console` prints the game's fixed-tag lines ("ZIBO start, level=", "NET ", ...)
// exactly as given; the tagged levels are diagnostics for developers and operators.
namespace zlog {

void console(std::string_view line);
void info(std::string_view tag, std::string_view message);
void warn(std::string_view tag, std::string_view message);
void error(std::string_view tag, std::string_view message);
// Only when ZIBO_DBG is set (or set_debug(true)).
void debug(std::string_view tag, std::string_view message);
bool debug_enabled();
void set_debug(bool on);

// Captures every line instead of printing it, for tests; an empty sink restores printing.
using Sink = void (*)(std::string_view line, void* user);
void set_sink(Sink sink, void* user);

}  // namespace zlog

// printf-style formatting into a std::string.
std::string strf(const char* format, ...) __attribute__((format(printf, 1, 2)));
