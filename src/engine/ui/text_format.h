#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// One value for a placeholder of a translated text.
class FormatArg {
public:
    FormatArg(int v) : _value(static_cast<long long>(v)) {}
    FormatArg(long v) : _value(static_cast<long long>(v)) {}
    FormatArg(long long v) : _value(v) {}
    FormatArg(unsigned v) : _value(static_cast<long long>(v)) {}
    FormatArg(unsigned long v) : _value(static_cast<long long>(v)) {}
    FormatArg(unsigned long long v) : _value(static_cast<long long>(v)) {}
    FormatArg(double v) : _value(v) {}
    FormatArg(float v) : _value(static_cast<double>(v)) {}
    FormatArg(const char* v) : _value(std::string_view(v ? v : "")) {}
    FormatArg(std::string_view v) : _value(v) {}
    FormatArg(const std::string& v) : _value(std::string_view(v)) {}

    const std::variant<long long, double, std::string_view>& value() const { return _value; }

private:
    std::variant<long long, double, std::string_view> _value;
};

// Fills the placeholders of a looked-up text by position: "%d", "%s", "%f", "%.Nf" (N a digit), and
// "%%" for a percent sign. Whatever a table holds, nothing is read past the given values: a
// placeholder without a value stays as written, and so does any other percent sign. A value of
// another kind is converted to the placeholder's (a real rounded for "%d", a number written out
// for "%s").
class TextFormat {
public:
    [[nodiscard]] static std::string fill(std::string_view pattern, std::span<const FormatArg> args);
    [[nodiscard]] static std::string fill(std::string_view pattern, std::initializer_list<FormatArg> args) {
        return fill(pattern, std::span<const FormatArg>(args.begin(), args.size()));
    }
};
