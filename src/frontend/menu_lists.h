#pragma once

#include <string>
#include <string_view>
#include <vector>

class Lang;
class Translator;

// One row of a menu list: its text (a source text, or text already translated when it is put
// together from several) and the id that says what activating it does.
struct MenuRow {
    std::string text;
    std::string id;
    bool operator==(const MenuRow&) const = default;
};

using MenuList = std::vector<MenuRow>;

// The start menu's lists, built from the show's tables.
class MenuLists {
public:
    // The ten rows of the main list.
    static MenuList main_items();
    // "Aleator", one "Show: " row per category, "Inapoi".
    static MenuList show_items(const Translator& tr);
    // One row per category with its number of maps, "Inapoi".
    static MenuList cat_items(const Translator& tr);
    // The maps of category `cat`: 10 for a variant level, 1 for any other.
    static int map_count(int cat);
    // Category `cat` opened: its world list when it holds one variant level, else its level list.
    // Empty for a category outside the table.
    static MenuList cat_open(int cat, const Translator& tr);
    // The world list of a variant level: random, worlds 1 to 10, "Inapoi".
    static MenuList variant_items(std::string_view level, const Translator& tr);
    static MenuList settings_items();
    // One row per offered language, the current one marked, "Inapoi".
    static MenuList lang_items(const Lang& lang);
    // The index of the current language in the language list.
    static int lang_index(const Lang& lang);
};
