#include <gtest/gtest.h>

#include <string>

#include "engine/files/resources.h"
#include "engine/ui/font.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/font_faces.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"
#include "engine/core/os.h"
#include "lang/lang_data.h"
#include "lang/table_checks.h"

// Every display text, laid out in the interface font stack (Fredoka, then DejaVu Sans Bold), finds
// a real glyph for each of its characters: no missing-glyph box in any language.
TEST(LangDataGlyphs, EveryTextOfEveryTableHasAllItsGlyphs) {
    FontCache fonts(Resources::locate(Os::from_process(0, nullptr)));
    const FontFaces& faces = fonts.faces();
    ASSERT_EQ(faces.face_count(), 2) << "the interface font or its DejaVu fallback did not load";
    std::shared_ptr<Font> font = fonts.font(FontCache::BASE);
    // Plain letters come from the interface font itself, the Romanian ones from the fallback.
    EXPECT_EQ(faces.find(U'A').face, 0);
    EXPECT_EQ(faces.find(U'ș').face, 1);
    const GlyphSource replacement = faces.find(0xFFFD);

    int checked = 0;
    for (const LangTable& table : table_checks::tables().tables()) {
        for (const LangTable::Entry& e : table.entries()) {
            TextLayout layout;
            layout.build(*font, RichText::parse(e.text));
            for (const PlacedGlyph& g : layout.glyphs()) {
                if (g.cp == U' ' || g.cp == U'\n') continue;
                const GlyphSource& src = g.glyph->source;
                const bool missing =
                    src.face < 0 || src.index == 0 || (src.face == replacement.face && src.index == replacement.index);
                EXPECT_FALSE(missing) << table.code() << ": U+" << std::hex << static_cast<uint32_t>(g.cp) << " in \""
                                      << e.text << "\"";
                EXPECT_FALSE(g.glyph->is_blank()) << table.code() << ": blank glyph in \"" << e.text << "\"";
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 50000);
}
