/*
 * Builds log lines and sends them through one function, emit, which gives each to the installed
 * sink or prints it. Console lines go to stdout as they are, and the tagged levels go to stderr as
 * "[level] tag: message". The sink and the debug switch are globals, so a change applies to every
 * later line.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace zlog {
namespace {

int debug_state = -1;  // -1: not read from the environment yet
Sink sink_fn = nullptr;
void* sink_user = nullptr;

void emit(std::FILE* stream, std::string_view line) {
    if (sink_fn) {
        // The sink gets the line without a newline; only the printing path adds one.
        sink_fn(line, sink_user);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

void tagged(std::FILE* stream, const char* level, std::string_view tag, std::string_view message) {
    std::string line;
    line.reserve(tag.size() + message.size() + 16);
    line.append("[").append(level).append("] ").append(tag).append(": ").append(message);
    emit(stream, line);
}

}  // namespace

void console(std::string_view line) { emit(stdout, line); }
void info(std::string_view tag, std::string_view message) { tagged(stderr, "info", tag, message); }
void warn(std::string_view tag, std::string_view message) { tagged(stderr, "warn", tag, message); }
void error(std::string_view tag, std::string_view message) { tagged(stderr, "error", tag, message); }

bool debug_enabled() {
    if (debug_state < 0) {
        const char* v = std::getenv("ZIBO_DBG");
        // Unset, empty and exactly "0" mean off, while "00" or "false" turn debugging on. The
        // answer is kept, so later changes to the environment have no effect.
        debug_state = (v && *v && std::string_view(v) != "0") ? 1 : 0;
    }
    return debug_state == 1;
}

void set_debug(bool on) { debug_state = on ? 1 : 0; }

void debug(std::string_view tag, std::string_view message) {
    if (debug_enabled()) tagged(stderr, "debug", tag, message);
}

void set_sink(Sink sink, void* user) {
    sink_fn = sink;
    sink_user = user;
}

}  // namespace zlog

std::string strf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so it runs on a copy and leaves args for the
    // pass that writes.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    // The extra byte is for the terminating null, which lands on the string's own. A formatting
    // error makes n negative and yields an empty string.
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}
