#pragma once

#include <any>
#include <cassert>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Command-line switches, environment variables and the platform name in one place; every part of
// it can be injected in tests.
class Os {
public:
    Os() = default;
    Os(std::vector<std::string> args, std::map<std::string, std::string> env, std::string name = "Linux");
    // The real process: argv without the program name, the process environment.
    static Os from_process(int argc, char** argv);

    const std::vector<std::string>& args() const { return _args; }
    // The same environment and platform with other arguments (and a record of its own).
    [[nodiscard]] Os with_args(std::vector<std::string> args) const;
    // "--hq" given exactly.
    bool has(std::string_view flag) const;
    // The text after "--level=" of the last such switch (the last occurrence wins).
    std::optional<std::string> value(std::string_view prefix) const;
    // Every value of a repeated "--x=" switch, in order.
    std::vector<std::string> values(std::string_view prefix) const;
    // The program's record of these arguments, read by `read` on the first ask and kept with them:
    // the arguments never change, so copies of this Os share the one record.
    template <class R>
    const R& switches(R (*read)(const Os&)) const;

    std::optional<std::string> env(std::string_view name) const;
    bool env_set(std::string_view name) const;  // set and not empty

    // "Linux", "Windows", "macOS", "Android", "iOS", "Web".
    const std::string& name() const { return _name; }
    bool is_desktop() const;
    bool is_mobile() const { return _name == "Android" || _name == "iOS"; }
    // The user's locale, such as "ro_RO" (from LC_ALL, LC_MESSAGES or LANG).
    std::string locale() const;

    void set_name(std::string name) { _name = std::move(name); }
    void set_env(std::string name, std::string value) { _env[std::move(name)] = std::move(value); }

private:
    std::vector<std::string> _args;
    std::map<std::string, std::string, std::less<>> _env;
    std::string _name = "Linux";
    mutable std::shared_ptr<const std::any> _switches;
};

template <class R>
const R& Os::switches(R (*read)(const Os&)) const {
    if (!_switches) _switches = std::make_shared<const std::any>(read(*this));
    const R* record = std::any_cast<R>(_switches.get());
    assert(record && "one record type per command line");
    return *record;
}
