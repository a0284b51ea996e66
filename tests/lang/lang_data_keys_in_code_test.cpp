/*
 * Checks the scanner that collects the literals passed to translation lookups. The first test
 * writes a small source tree that mixes lookup forms with look-alikes and compares the scan with
 * an exact set of texts. The second runs the same scan on the real sources and asks each language
 * table for each text found, so a lookup without a key is reported with its file and line.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "lang/lang_data.h"
#include "lang/source_keys.h"
#include "lang/table_checks.h"

namespace fs = std::filesystem;

namespace {

// Repeated texts merge and the file and line are dropped, so sets compare by text alone.
std::set<std::string> texts_of(const std::vector<source_keys::Found>& found) {
    std::set<std::string> out;
    for (const auto& f : found) out.insert(f.text);
    return out;
}

// The unnamed stream closes at the end of its statement, so the text is on disk before a scanner
// is built.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Without ZIBO_ROOT the tests must run from the project root, as the path is then ./src.
fs::path source_root() {
    const char* root = std::getenv("ZIBO_ROOT");
    return fs::path(root ? root : ".") / "src";
}

}  // namespace

TEST(LangDataKeysInCode, TheScanFindsEveryLookupFormWhereverTheFileLies) {
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char tmpl[] = "/tmp/zibo_keys_XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    // Both branches of a conditional count, adjacent literals join into one text and escapes are
    // decoded. Comments, literal contents, member calls and longer names such as strf do not
    // count. The digit separator and the quote character must not open a literal, or "After
    // quotes" would be lost.
    write(dir / "a/one.cpp",
          "#include \"lang/lang.h\"\n"
          "void f(bool flag, int n) {\n"
          "    show(tr(\"Direct\"));\n"
          "    show(Lang::t(\"Static\"));\n"
          "    show(tr(flag ? \"Yes one\" : \"No one\"));\n"
          "    show(trf(tr, \"Fill %d\", n, \"not a key\"));\n"
          "    show(trf(*_tr, flag ? \"Fill one\" : \"Fill two\"));\n"
          "    show(tr(\"Joined \"\n            \"text\"));\n"
          "    show(tr(\"Esc \\\"quoted\\\"\\n\"));\n"
          "    // show(tr(\"In a comment\"));\n"
          "    /* tr(\"In a block\") */\n"
          "    show(\"tr(\\\"Inside a literal\\\")\");\n"
          "    show(str(\"Not a lookup\"), x.tr(\"Nor this\"), strf(\"Nor that\"));\n"
          "    int big = 1'000; char q = '\"'; show(tr(\"After quotes\"));\n"
          "}\n");
    // The looked-up field comes third. Commas inside the colour, the semicolon in the comment and
    // the static member must not shift that position.
    write(dir / "b/deep/rows.h",
          "struct Row {\n"
          "    int id;\n"
          "    glm::vec4 color;  // two; fields\n"
          "    std::string_view text;\n"
          "    float weight = 1.0f;\n"
          "    static constexpr int N = 2;\n"
          "};\n"
          "inline constexpr std::array<Row, 2> ROWS = {{\n"
          "    {1, {0.1f, 0.2f, 0.3f, 1.0f}, \"Row one\", 0.5f},\n"
          "    {2, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), \"Row two\", 1.5f},\n"
          "}};\n");
    // WORLDS is reached through name(), which only returns an element. The text behind other(),
    // which does more than return, is not expected.
    write(dir / "b/deep/mid.h",
          "#include \"b/deep/rows.h\"\n"
          "inline constexpr std::array<std::string_view, 2> NAMES = {\"Name one\", \"Name two\"};\n"
          "inline constexpr std::string_view UNUSED[] = {\"Not looked up\"};\n"
          "struct Worlds {\n"
          "    static std::string_view name(int v) { return WORLDS[static_cast<size_t>(v)]; }\n"
          "    static std::string_view other(int v) { log(v); return UNUSED[0]; }\n"
          "    static constexpr std::string_view WORLDS[] = {\"World one\", \"World two\"};\n"
          "};\n");
    write(dir / "c/user.cpp",
          "#include \"b/deep/mid.h\"\n"
          "void g(const Row& row) { show(tr(row.text)); }\n"
          "void k(int i) { show(_t(ns::NAMES[static_cast<size_t>(i)])); show(_tr(\"Helper\")); }\n"
          "void m() { show(size_t(\"Not a helper\")); }\n"
          "void w(int v) { show(tr(Worlds::name(v))); show(tr(Worlds::other(v))); }\n");
    // The first value and the later assignment of hint both count, the comparison does not. HINT
    // is declared after its use.
    write(dir / "d/hint.cpp",
          "std::string tr(std::string_view text);\n"
          "void h(bool x) {\n"
          "    std::string_view hint = \"Hint one\";\n"
          "    if (x) hint = \"Hint two\";\n"
          "    if (hint == \"Not assigned\") return;\n"
          "    show(_legend(x ? HINT : hint));\n"
          "}\n"
          "constexpr std::string_view HINT =\n    \"Hint three\";\n");

    const source_keys::Scanner scanner(dir);
    EXPECT_EQ(scanner.file_count(), 5u);
    const std::set<std::string> expected = {"Direct",   "Static",   "Yes one",      "No one",    "Fill %d",    "Fill one",    "Fill two",
                                            "Joined text", "Esc \"quoted\"\n", "After quotes", "Row one",
                                            "Row two",  "Hint one", "Hint two",     "Hint three", "Name one", "Name two", "Helper", "World one", "World two"};
    // Equality fails on a missed text and on an extra one alike.
    EXPECT_EQ(texts_of(scanner.scan()), expected);
    fs::remove_all(dir);
}

TEST(LangDataKeysInCode, EveryTextTheCodeLooksUpIsAKeyOfEveryTable) {
    const source_keys::Scanner scanner(source_root());
    // Stops here on a wrong root, since an empty scan would let the loops below pass without
    // checking anything.
    ASSERT_GT(scanner.file_count(), 50u) << "sources not found under " << source_root();
    const auto found = scanner.scan();
    // The game looks up far more than this; fewer means the scan lost a form.
    EXPECT_GE(texts_of(found).size(), 60u);
    for (const LangTable& table : table_checks::tables().tables()) {
        for (const auto& f : found) {
            EXPECT_NE(table.find(f.text), nullptr)
                << table.code() << ": " << f.file << ":" << f.line << " looks up \"" << f.text << "\"";
        }
    }
}
