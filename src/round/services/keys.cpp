/*
 * Rewrites hint texts so that pad button names read as keyboard keys or touch labels.
 * Keys::platform picks the wording; Keys::t translates the whole hint, cuts it at wide gaps and
 * hands each segment to rewrite_segment, which finds the replacement through word_for. A segment
 * with no matching legend passes through unchanged, so hints and table rows must agree to the
 * letter.
 */
#include "round/services/keys.h"

#include <array>
#include <optional>

#include "engine/core/os.h"
#include "engine/input/input.h"

namespace {

struct Legend {
    std::string_view pad;
    std::string_view kbd;
    std::string_view touch;  // empty: the touch table lacks it
};

// Matched by the whole legend, not by a prefix, which is why combined forms such as "Y/R1" need
// rows of their own beside "Y".
constexpr std::array<Legend, 13> LEGENDS = {{
    {"A", "Spatiu", "SARI"},
    {"B", "Shift", "PLONJON"},
    {"X", "Z", "JOS"},
    {"Y", "C", "IMPINGE"},
    {"Y/R1", "C", "IMPINGE"},
    {"X/L1", "Z", "JOS"},
    {"X / JOS", "Z", "JOS"},
    {"Start", "Enter", "START"},
    {"Select", "M", "MENIU"},
    {"Select+Start", "Esc", ""},
    {"A / Start", "Spatiu / Enter", "Atinge"},
    {"Sageti", "Sageti", ""},
    {"Stg/Dr", "Stg/Dr", ""},
}};

// Inline forms searched in segments that are not legends, with the legend inside each.
struct InlineForm {
    std::string_view form;
    std::string_view legend;
};
constexpr std::array<InlineForm, 2> INLINE_FORMS = {{{"(X / JOS)", "X / JOS"}, {"+ A)", "A"}}};

constexpr std::array<std::string_view, 3> DESKTOPS = {"Linux", "macOS", "Windows"};

std::optional<std::string_view> word_for(std::string_view legend, bool touch) {
    for (const Legend& row : LEGENDS) {
        if (row.pad != legend) continue;
        const std::string_view word = touch ? row.touch : row.kbd;
        if (word.empty()) return std::nullopt;
        return word;
    }
    return std::nullopt;
}

// For the keyboard, with words left untranslated, "(A = sari" splits into the lead "(", the legend
// "A" and the rest " = sari", and comes back as "(Spatiu = sari".
std::string rewrite_segment(std::string_view seg, bool touch, const Translator& tr) {
    const size_t eq = seg.find(" = ");
    if (eq != std::string_view::npos) {
        const std::string_view head = seg.substr(0, eq);
        const size_t start = head.find_first_not_of(" (");
        const std::string_view lead = head.substr(0, start == std::string_view::npos ? head.size() : start);
        const std::string_view legend = head.substr(lead.size());
        const auto word = word_for(legend, touch);
        // An unknown legend, or a head of nothing but spaces and opening brackets, leaves the
        // segment as it was; the inline forms are not tried after this.
        if (!word) return std::string(seg);
        std::string out(lead);
        out += tr.t(*word);
        out += seg.substr(eq);
        return out;
    }
    for (const InlineForm& f : INLINE_FORMS) {
        const size_t at = seg.find(f.form);
        if (at == std::string_view::npos) continue;
        const auto word = word_for(f.legend, touch);
        if (!word) continue;
        // A form holds more than its legend: in "(X / JOS)" the legend starts 1 character in, in
        // "+ A)" 2 characters in. Only the legend is replaced, the brackets and the plus stay.
        const size_t legend_at = at + f.form.find(f.legend);
        std::string out(seg.substr(0, legend_at));
        out += tr.t(*word);
        out += seg.substr(legend_at + f.legend.size());
        return out;
    }
    return std::string(seg);
}

}  // namespace

KeyPlatform Keys::platform(std::string_view os_name, int pad_count, bool touch_on) {
    if (touch_on) return KeyPlatform::TOUCH;
    // Linux counts as a desktop here, like the other two.
    for (std::string_view d : DESKTOPS) {
        if (os_name == d && pad_count <= 0) return KeyPlatform::KBD;
    }
    return KeyPlatform::PAD;
}

KeyPlatform Keys::platform(const Os& os, const Input& input, bool touch_on) {
    return platform(os.name(), static_cast<int>(input.pads().size()), touch_on);
}

std::string Keys::t(std::string_view text, KeyPlatform platform, const Translator& tr) {
    if (platform == KeyPlatform::PAD) return std::string(text);
    const bool touch = platform == KeyPlatform::TOUCH;
    // Translation comes before the cut, so a legend is found only if it still stands in its pad
    // form in the translated text.
    const std::string full = tr.t(text);
    const std::string_view all(full);
    std::string out;
    out.reserve(all.size() + 16);
    size_t pos = 0;
    while (pos <= all.size()) {
        // The next run of two or more spaces ends the segment.
        size_t cut = all.find("  ", pos);
        if (cut == std::string_view::npos) cut = all.size();
        out += rewrite_segment(all.substr(pos, cut - pos), touch, tr);
        if (cut == all.size()) break;
        const size_t next = all.find_first_not_of(' ', cut);
        const size_t end = next == std::string_view::npos ? all.size() : next;
        // The gap is copied at its own width, so columns set apart by four spaces stay four apart.
        // It is at least two long, so pos moves forward on every pass.
        out.append(all.substr(cut, end - cut));
        pos = end;
        if (end == all.size()) break;
    }
    return out;
}
