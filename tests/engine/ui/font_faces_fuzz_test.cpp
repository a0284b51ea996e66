// Font files that are damaged, cut off or not fonts at all: the chain leaves them out or keeps
// what FreeType accepts, and text still measures and rasterises without a bad read.
#include "engine/ui/font_faces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "engine/ui/font.h"
#include "ui_test_support.h"
#include "temp_path.h"

namespace fs = std::filesystem;

namespace {

// Returns an empty vector when the file can't be opened, so callers check the size before they use
// the bytes.
std::vector<char> real_font() {
    std::ifstream in(test_resources().path("fonts/FredokaSemiBold.ttf"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& path, const std::vector<char>& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // FontFaces opens the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Draws and measures a line with kerning pairs, letters from the fallback and missing ones.
void use(const std::shared_ptr<const FontFaces>& faces) {
    Font font(faces, 18, 2, glm::vec4(0, 0, 0, 1));
    // The escapes are UTF-8 for U+0103, U+0219 and U+10FFFD, followed by 0xFF, a byte that is
    // never valid in UTF-8.
    const float width = font.advance("AV To Wa \xC4\x83\xC8\x99 \xF4\x8F\xBF\xBD \xFF");
    EXPECT_TRUE(std::isfinite(width));
    // The glyphs are thrown away: the call is there to make FreeType load and rasterise outlines
    // from the damaged file.
    for (char32_t cp : {U'A', U'g', U'\u021B', U'\uFFFD', char32_t{0x10FFFD}}) (void)font.glyph(cp);
    EXPECT_TRUE(std::isfinite(font.kerning(U'A', U'V')));
    EXPECT_TRUE(std::isfinite(font.line_height()));
}

}  // namespace

TEST(FontFacesFuzz, FilesThatAreNoFontsAreLeftOut) {
    const fs::path dir = temp_path("zibo_font_fuzz_none");
    fs::remove_all(dir);
    // A directory with a font's name, so that opening a path that exists but is no file is covered
    // too.
    fs::create_directories(dir / "folder.ttf");
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 gen(12);
    std::vector<char> noise(5000);
    for (char& c : noise) c = static_cast<char>(gen());
    write(dir / "empty.ttf", {});
    write(dir / "noise.ttf", noise);
    write(dir / "text.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    const std::vector<std::string> paths = {(dir / "missing.ttf").string(), (dir / "folder.ttf").string(),
                                            (dir / "empty.ttf").string(), (dir / "noise.ttf").string(),
                                            (dir / "text.ttf").string()};
    auto faces = std::make_shared<const FontFaces>(paths);
    EXPECT_EQ(faces->face_count(), 0);
    // With no faces, lookups still answer: -1 for the face, 0 for kerning and 1000 units per em,
    // even for face indices that don't exist.
    EXPECT_EQ(faces->find(U'A').face, -1);
    EXPECT_EQ(faces->kerning_units(0, 1, 2), 0);
    EXPECT_EQ(faces->units_per_em(3), 1000);
    use(faces);
    fs::remove_all(dir);
}

TEST(FontFacesFuzz, ADamagedFontNeverReadsOutOfBounds) {
    const std::vector<char> font = real_font();
    // Also keeps the modulo by font.size() below from dividing by zero.
    ASSERT_GT(font.size(), 1000u);
    const fs::path dir = temp_path("zibo_font_fuzz_damaged");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "damaged.ttf").string();
    // One generator feeds all rounds, so repeating round n means running the rounds before it as
    // well.
    std::mt19937 gen(2718);
    for (int n = 0; n < 120; ++n) {
        SCOPED_TRACE(n);
        std::vector<char> bytes = font;
        // Every fourth round cuts the file at a random length, which may be 0; the loop below then
        // makes no changes, as a modulo by an empty size is undefined.
        if (n % 4 == 0) bytes.resize(gen() % font.size());
        const int changes = 1 + static_cast<int>(gen() % 40);
        for (int c = 0; c < changes && !bytes.empty(); ++c) {
            // Half of the changes hit the table directory and headers, where offsets live.
            const size_t at = gen() % (c % 2 ? bytes.size() : std::min<size_t>(bytes.size(), 600));
            bytes[at] = static_cast<char>(gen());
        }
        write(path, bytes);
        auto faces = std::make_shared<const FontFaces>(std::vector<std::string>{path, FontFaces::FALLBACK_PATH});
        // The damaged file may still be accepted or be left out, so only the upper limit is
        // certain: that file plus the fallback.
        EXPECT_LE(faces->face_count(), 2);
        use(faces);
        // Stops at the first bad round, whose number the trace above gives.
        if (::testing::Test::HasFailure()) break;
    }
    fs::remove_all(dir);
}
