// Reading a settings file at the size cap: all keys in one section, and one key to a section,
// then a lookup of every key. Prints milliseconds; the file must parse well under 50 ms.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/files/ini_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double millis_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Lines made by `line(i)` until the text is as large as a settings file may be.
template <class Line>
std::string fill_to_cap(Line line, int& count, std::string text = {}) {
    count = 0;
    for (;;) {
        const std::string next = line(count);
        if (text.size() + next.size() > IniFile::MAX_BYTES) return text;
        text += next;
        ++count;
    }
}

void run(const char* shape, const std::string& text, int count, bool one_section) {
    IniFile ini;
    const auto t0 = Clock::now();
    ini.parse(text);
    const double parse_ms = millis_since(t0);
    const auto t1 = Clock::now();
    long found = 0;
    for (int i = 0; i < count; ++i) {
        const std::string key = "k" + std::to_string(i);
        found += ini.has(one_section ? "junk" : "s" + std::to_string(i), key);
    }
    const double lookup_ms = millis_since(t1);
    std::printf("%-20s %7zu bytes %7d keys  parse %8.2f ms  lookups %8.2f ms  found %ld\n", shape, text.size(), count,
                parse_ms, lookup_ms, found);
}

}  // namespace

int main() {
    int keys = 0;
    const std::string one = fill_to_cap([](int i) { return "k" + std::to_string(i) + "=1\n"; }, keys, "[junk]\n");
    run("one section", one, keys, true);

    int sections = 0;
    const std::string many = fill_to_cap(
        [](int i) { return "[s" + std::to_string(i) + "]\nk" + std::to_string(i) + "=1\n"; }, sections);
    run("a section per key", many, sections, false);
    return 0;
}
