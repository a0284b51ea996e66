/*
 * Turns the display's text model into plain strings, one for the rich-text board and one that
 * dumps what shows. Both only read the model.
 */
#include "round/hud/hud_model.h"

#include <string_view>

namespace {

// An empty text is left out even when marked visible, so the dump never has a name with nothing
// after it.
void add_line(std::string& out, std::string_view name, const HudText& t) {
    if (!t.visible || t.text.empty()) return;
    out.append(name).append(": ").append(t.text).push_back('\n');
}

}  // namespace

// Newlines go between lines only, so two lines give one newline and an empty board gives an empty
// string.
std::string HudModel::board_text() const {
    std::string out;
    for (size_t i = 0; i < board_lines.size(); ++i) {
        if (i > 0) out.push_back('\n');
        out += board_lines[i];
    }
    return out;
}

std::string HudModel::dump() const {
    std::string out;
    add_line(out, "time", time_pill);
    add_line(out, "rank", rank_pill);
    add_line(out, "status", status_pill);
    add_line(out, "intro", intro);
    add_line(out, "mode", banner_title);
    add_line(out, "goal", banner_goal);
    add_line(out, "center", center);
    add_line(out, "toast", toast);
    add_line(out, "hint", hint);
    add_line(out, "frame", frame_line);
    if (board_visible) {
        for (const std::string& line : board_lines) out.append("board: ").append(line).push_back('\n');
    }
    if (hearts_visible) {
        out += "hearts: ";
        // Full, full, empty reads "VVo".
        for (bool full : hearts) out.push_back(full ? 'V' : 'o');
        out.push_back('\n');
    }
    // The lamp's line needs lamp_visible, the word's own visible flag and a non-empty word.
    if (lamp_visible) add_line(out, "lamp", lamp_word);
    if (objectives_visible) {
        for (const HudObjective& o : objectives) {
            out.append("objective: ").append(o.done ? "v " : "o ").append(o.text).push_back('\n');
        }
    }
    return out;
}
