/*
 * Splits markup into coloured runs in one scan from left to right, with a stack of the open
 * colours. parse() gathers characters until a tag changes the colour, then closes the run in the
 * colour on top of the stack. plain() joins the runs of that same parse, so it drops exactly the
 * tags parse() consumes.
 */
#include "engine/ui/rich_text.h"

namespace {

constexpr std::string_view OPEN = "[color=";
constexpr std::string_view CLOSE = "[/color]";
// An opening tag beyond this depth stays in the text.
constexpr size_t MAX_DEPTH = 32;

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The colour of an opening tag at the start of `at`, and the tag's length.
std::optional<glm::vec4> opening_tag(std::string_view at, size_t& length) {
    if (!at.starts_with(OPEN)) return std::nullopt;
    const size_t end = at.find(']', OPEN.size());
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view value = at.substr(OPEN.size(), end - OPEN.size());
    // parse_hex_color() also takes digits without '#', but a tag must have it.
    if (!value.starts_with('#')) return std::nullopt;
    auto color = RichText::parse_hex_color(value);
    if (color) length = end + 1;
    return color;
}

}  // namespace

std::optional<glm::vec4> RichText::parse_hex_color(std::string_view hex) {
    if (hex.starts_with('#')) hex.remove_prefix(1);
    if (hex.size() != 6) return std::nullopt;
    float channel[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hex_digit(hex[static_cast<size_t>(2 * i)]);
        const int lo = hex_digit(hex[static_cast<size_t>(2 * i + 1)]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // For "6a" hi is 6 and lo is 10, giving 106 / 255, about 0.416.
        channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return glm::vec4(channel[0], channel[1], channel[2], 1.0f);
}

void RichText::parse(std::string_view markup, std::vector<TextRun>& out) {
    out.clear();
    std::vector<glm::vec4> stack;
    std::string current;
    // Must run before the stack changes, since the gathered text belongs to the colour now on top.
    // Adjacent tags leave no empty run.
    auto close_run = [&]() {
        if (current.empty()) return;
        out.push_back(TextRun{std::move(current), stack.empty() ? std::nullopt : std::optional(stack.back())});
        // A moved-from string has no specified content, so it is emptied explicitly.
        current.clear();
    };
    size_t i = 0;
    while (i < markup.size()) {
        const std::string_view rest = markup.substr(i);
        if (rest[0] == '[') {
            size_t length = 0;
            if (auto color = opening_tag(rest, length); color && stack.size() < MAX_DEPTH) {
                close_run();
                stack.push_back(*color);
                i += length;
                continue;
            }
            if (rest.starts_with(CLOSE) && !stack.empty()) {
                close_run();
                stack.pop_back();
                i += CLOSE.size();
                continue;
            }
        }
        // A failed tag gives up only its '[' and the scan resumes right behind it:
        // "[[color=#ff0000]" shows one bracket and still opens the colour.
        current.push_back(rest[0]);
        ++i;
    }
    close_run();
}

std::vector<TextRun> RichText::parse(std::string_view markup) {
    std::vector<TextRun> out;
    parse(markup, out);
    return out;
}

std::string RichText::plain(std::string_view markup) {
    std::string out;
    for (const TextRun& run : parse(markup)) out += run.text;
    return out;
}
