/*
 * Answers questions about switches, environment and platform from copies taken at construction, so
 * later changes to the process environment are not seen. Switches are matched as plain text on
 * each call, by whole argument or by prefix.
 */
#include "engine/core/os.h"

extern char** environ;

Os::Os(std::vector<std::string> args, std::map<std::string, std::string> env, std::string name)
    : _args(std::move(args)), _env(env.begin(), env.end()), _name(std::move(name)) {}

Os Os::with_args(std::vector<std::string> args) const {
    Os out = *this;
    out._args = std::move(args);
    // The copy shares the source's record, which was read from the old arguments. Dropping it here
    // makes the copy read its own, while the source keeps the old one.
    out._switches.reset();
    return out;
}

Os Os::from_process(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::map<std::string, std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        const size_t eq = entry.find('=');
        // Splits at the first '=', so "A=b=c" gives A the value "b=c". An entry without '=' is
        // skipped, and the first of two equal names stays.
        if (eq != std::string_view::npos) env.emplace(entry.substr(0, eq), entry.substr(eq + 1));
    }
    return Os(std::move(args), std::move(env));
}

bool Os::has(std::string_view flag) const {
    for (const auto& a : _args) {
        if (a == flag) return true;
    }
    return false;
}

std::optional<std::string> Os::value(std::string_view prefix) const {
    std::vector<std::string> all = values(prefix);
    if (all.empty()) return std::nullopt;
    return std::move(all.back());
}

std::vector<std::string> Os::values(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& a : _args) {
        // A bare "--level=" still counts, as an empty value.
        if (a.starts_with(prefix)) out.push_back(a.substr(prefix.size()));
    }
    return out;
}

std::optional<std::string> Os::env(std::string_view name) const {
    auto it = _env.find(name);
    if (it == _env.end()) return std::nullopt;
    return it->second;
}

bool Os::env_set(std::string_view name) const {
    auto v = env(name);
    return v && !v->empty();
}

bool Os::is_desktop() const { return _name == "Linux" || _name == "Windows" || _name == "macOS"; }

std::string Os::locale() const {
    for (const char* key : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto v = env(key);
        if (v && !v->empty() && *v != "C" && *v != "POSIX") {
            std::string loc = *v;
            // Cuts encoding and modifier: "ro_RO.UTF-8" becomes "ro_RO".
            const size_t cut = loc.find_first_of(".@");
            return cut == std::string::npos ? loc : loc.substr(0, cut);
        }
    }
    return "en";
}
