/*
 * Turns the show's level and category tables and the language list into menu rows. Each row pairs
 * a text with an id that MenuScreen::_run() interprets: a plain word, a level id, or a prefix such
 * as "cat:" or "v:" followed by its values. Nothing is kept between calls, so a list shows the
 * language and tables as they were when it was built.
 */
#include "frontend/menu_lists.h"

#include <algorithm>
#include <array>

#include "kit/themes.h"
#include "lang/lang.h"
#include "round/show/level_table.h"

namespace {

constexpr std::string_view BACK_TEXT = "Inapoi";

// Closes every list except the main one; its id makes the menu pop one level.
MenuRow back_row() { return {std::string(BACK_TEXT), "back"}; }

// The fixed rows of the main list: text, id.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> MAIN_ITEMS = {{
    {"Cursa aleatoare", "random"},
    {"Turneu aleator (tot mai greu)", "cup"},
    {"Show eliminatoriu (3 runde)", "show"},
    {"Petrecere (votati harta urmatoare)", "party"},
    {"Categorii de jocuri (alegi harta)", "cats"},
    {"Joc in retea / online", "net"},
    {"Clasament online", "top"},
    {"Personajul meu (nume, culoare, haine)", "profile"},
    {"Setari", "settings"},
    {"Iesire", "quit"},
}};

std::string level_title(std::string_view id) {
    const LevelRow* row = find_level(id);
    // An id without a table row is shown as its own title.
    return std::string(row ? row->title : id);
}

}  // namespace

MenuList MenuLists::main_items() {
    MenuList out;
    for (const auto& [text, id] : MAIN_ITEMS) out.push_back({std::string(text), std::string(id)});
    return out;
}

MenuList MenuLists::show_items(const Translator& tr) {
    // -1 stands for no single category; the rows after it carry the category index.
    MenuList out{{"Aleator (din toate jocurile)", "show:-1"}};
    for (int n = 0; n < CATEGORY_COUNT; ++n) {
        out.push_back({tr.t("Show: ") + tr.t(category_title(n)), "show:" + std::to_string(n)});
    }
    out.push_back(back_row());
    return out;
}

int MenuLists::map_count(int cat) {
    int n = 0;
    // A category with one variant level and three plain ones counts 10 + 3 = 13 maps.
    for (std::string_view id : category_ids(cat)) n += is_variant_level(id) ? VARIANTS : 1;
    return n;
}

MenuList MenuLists::cat_items(const Translator& tr) {
    MenuList out;
    for (int n = 0; n < CATEGORY_COUNT; ++n) {
        out.push_back({trf(tr, "%s (%d harti)", tr.t(category_title(n)), map_count(n)), "cat:" + std::to_string(n)});
    }
    out.push_back(back_row());
    return out;
}

MenuList MenuLists::cat_open(int cat, const Translator& tr) {
    const auto ids = category_ids(cat);
    if (ids.empty()) return {};
    // A level list with a single variant level would only add a step, so its worlds are shown
    // directly.
    if (ids.size() == 1 && is_variant_level(ids.front())) return variant_items(ids.front(), tr);
    MenuList out{{"La intamplare", "rnd:" + std::to_string(cat)}};
    for (std::string_view id : ids) {
        std::string text = tr.t(level_title(id));
        // The 10 is part of the translated text and does not follow VARIANTS by itself.
        if (is_variant_level(id)) text += tr.t(" (10 harti)");
        out.push_back({std::move(text), std::string(id)});
    }
    out.push_back(back_row());
    return out;
}

MenuList MenuLists::variant_items(std::string_view level, const Translator& tr) {
    const std::string id(level);
    MenuList out{{"La intamplare", "v:" + id + ":-1"}};
    for (int w = 0; w < VARIANTS; ++w) {
        // People count from 1 and the id from 0: "Harta 1" carries world 0.
        out.push_back({trf(tr, "Harta %d: %s", w + 1, tr.t(Themes::title(w))), "v:" + id + ":" + std::to_string(w)});
    }
    out.push_back(back_row());
    return out;
}

MenuList MenuLists::settings_items() {
    return {{"Muzica", "music"}, {"Grafica", "gfx"}, {"Limba", "lang"}, back_row()};
}

MenuList MenuLists::lang_items(const Lang& lang) {
    MenuList out;
    for (const std::string& code : lang.codes()) {
        std::string text = Lang::name_of(code);
        // The mark is only in the text; the id keeps the bare code that set_lang() receives.
        if (code == lang.lang()) text = "• " + text;
        out.push_back({std::move(text), "lang:" + code});
    }
    out.push_back(back_row());
    return out;
}

// Valid as a row number because lang_items() walks the same codes in the same order, with the back
// row last. An unlisted language gives row 0.
int MenuLists::lang_index(const Lang& lang) {
    const std::vector<std::string> codes = lang.codes();
    const auto at = std::find(codes.begin(), codes.end(), lang.lang());
    return at == codes.end() ? 0 : static_cast<int>(at - codes.begin());
}
