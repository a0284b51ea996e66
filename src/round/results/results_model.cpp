/*
 * Turns the results model into plain text, one `name: text` line for each element that has text,
 * from the title down to the podium names.
 */
#include "round/results/results_model.h"

std::string ResultsModel::dump() const {
    std::string out;
    // A hidden model gives an empty string, even while its fields still hold text.
    if (!visible) return out;
    auto line = [&out](const char* name, const std::string& text) {
        if (!text.empty()) out.append(name).append(": ").append(text).push_back('\n');
    };
    line("title", title);
    line("label", round_label);
    // Four cells leave three separators, so a header or row prints even when its cells are empty.
    auto row_text = [](const ResultsRow& row) {
        std::string s;
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) s += " | ";
            s += row[i].text;
        }
        return s;
    };
    line("header", row_text(header));
    for (const ResultsRow& row : rows) line("row", row_text(row));
    line("xp", xp_line);
    line("footer", footer_top);
    line("footer", footer_bottom);
    for (const std::string& name : podium) line("podium", name);
    return out;
}
