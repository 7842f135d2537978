#include "tests/support/fake_hge.h"
#include "helpers/text/hgefont.h"

#include <string>
#include <vector>

namespace {

class FontTest : public FakeEngineTest {
protected:
    void SetUp() override {
        // Resets the engine, so it has to come before the picture and the font file are put in.
        FakeEngineTest::SetUp();
        // The name is the font's folder, fonts/, followed by what the Bitmap line says.
        engine().images["fonts/glyphs.png"] = {128, 64};
        // The numbers after a character are x, y, width, height and the space before and after it.
        // Line ends, blanks round the equals sign and the two ways to name a character (quoted or
        // in hexadecimal) are mixed on purpose, so that one file covers them all.
        engine().files["fonts/f.fnt"] =
            "[HGEFONT]\r\n\r\nBitmap = glyphs.png\n"
            "Char=\"A\",0,0,10,20,1,2\n"
            "Char = 42 , 10,0,20,16,0,0\n"  // 'B'
            "Char=\" \",30,0,5,20,0,0\n"
            "Char=\"\"\",40,0,4,30,0,0\n"   // a double quote
            "Char=100,0,0,99,99,0,0\n"      // beyond 255: ignored
            "Char 41,0,0,99,99,0,0\n"       // no '=': ignored
            "Char=43,50,0,6\n"              // 'C', missing numbers read as 0
            "Kerning whatever\n";
    }
    // x of every glyph drawn, in order.
    std::vector<float> DrawnX() {
        // Corner 0 is the left edge of the quad, space before the glyph included: A drawn at 0
        // gives 1.
        std::vector<float> xs;
        for (const hgeQuad& q : engine().TakeQuads()) xs.push_back(q.v[0].x);
        return xs;
    }
};

// The Kerning line, the last in the file, is expected to be passed over without a report, as the
// log compared at the end has no entry for it.
TEST_F(FontTest, ReadsGlyphLines) {
    hgeFont f("fonts/f.fnt");
    ASSERT_NE(f.TextureHandle(), 0u);
    ASSERT_NE(f.Glyph('A'), nullptr);
    EXPECT_FLOAT_EQ(f.Glyph('B')->Width(), 20);
    EXPECT_FLOAT_EQ(f.Glyph('"')->Height(), 30);
    EXPECT_FLOAT_EQ(f.Glyph('C')->Width(), 6);
    EXPECT_FLOAT_EQ(f.Glyph('C')->Height(), 0);
    EXPECT_EQ(f.Glyph('?'), nullptr);
    EXPECT_FLOAT_EQ(f.Glyph('A')->Width(), 10);  // the lines without '=' or beyond 255 changed nothing
    // Set by the double quote. Had the skipped lines counted, it would be 99.
    EXPECT_FLOAT_EQ(f.LineHeight(), 30);
    EXPECT_FLOAT_EQ(f.TextWidth("AB"), 13 + 20);  // width + pre + post of each glyph
    // The lines skipped or read short are reported by their line in the
    // file, empty lines counted.
    EXPECT_EQ(engine().log,
              (std::vector<std::string>{
                  "Font fonts/f.fnt, line 8: Char code '100' is not a byte (00 to FF in hexadecimal, or one character "
                  "in quotes); skipped.",
                  "Font fonts/f.fnt, line 9: Char line without '='; skipped.",
                  "Font fonts/f.fnt, line 10: Char 43 has 3 of its 6 numbers; the missing ones read 0.",
              }));
}

// A glyph that cannot be cut from the picture is skipped and reported with
// its line and, when given, what the font is loaded for.
TEST_F(FontTest, BadGlyphsAreSkippedAndReported) {
    // One Char line and the middle of the message it must cause; the loop adds the font name in
    // front and the user of the font behind.
    struct Case {
        const char* line;
        const char* report;
    } cases[] = {
        {"Char=ZZ,0,0,10,10,0,0",
         "Char code 'ZZ' is not a byte (00 to FF in hexadecimal, or one character in quotes); skipped"},
        {"Char=41,5000,5000,100,100,0,0",
         "Char 41: its rectangle 5000, 5000, 100 x 100 lies outside its picture (128 x 64); the glyph is skipped"},
        {"Char=41,-50,-50,-10,-10,-1000,-1000",
         "Char 41: its rectangle -50, -50, -10 x -10 lies outside its picture (128 x 64); the glyph is skipped"},
        {"Char=41,99999999999,99999999999,99999999999,99999999999,99999999999,99999999999",
         "Char 41: number '99999999999' is out of range; the glyph is skipped"},
    };
    for (const Case& c : cases) {
        // The whole log is compared below, so the report of the previous case has to go.
        engine().log.clear();
        engine().files["g.fnt"] = std::string("[HGEFONT]\nBitmap=fonts/glyphs.png\n\n") + c.line + "\n";
        hgeFont f("g.fnt", false, "Font 'ui' of menu.res, line 4");
        EXPECT_EQ(f.Glyph('A'), nullptr) << c.line;
        EXPECT_EQ(engine().log, std::vector<std::string>{std::string("Font g.fnt, line 4: ") + c.report +
                                                         " (used by Font 'ui' of menu.res, line 4)."});
    }
}

TEST_F(FontTest, BadFilesLeaveAnEmptyFont) {
    // The blank before the bracket must be enough to refuse the header.
    engine().files["bad.fnt"] = "[HGEFONT ]\nBitmap = glyphs.png\n";
    engine().files["empty.fnt"] = "";
    {
        hgeFont missing("nowhere.fnt");
        hgeFont bad("bad.fnt");
        hgeFont empty("empty.fnt");
        EXPECT_EQ(bad.TextureHandle(), 0u);
        // Drawing with a font that was not read must neither crash nor produce a quad.
        missing.Draw(0, 0, HGETEXT_LEFT, "AB");
        EXPECT_TRUE(engine().quads.empty());
    }
    // One line for each font in the order they were built; drawing and destroying them adds none.
    EXPECT_EQ(engine().log, (std::vector<std::string>{"Font nowhere.fnt can't be read; nothing is drawn with it.",
                                                      "Font bad.fnt has incorrect format.",
                                                      "Font empty.fnt has incorrect format."}));
}

TEST_F(FontTest, TextureThatFailsStopsReading) {
    // A stands before the bitmap that can't be loaded and is kept. Reading ends at that line, so B
    // is not there.
    engine().files["nobitmap.fnt"] = "[HGEFONT]\nChar=\"A\",0,0,10,20,0,0\nBitmap=lost.png\nChar=\"B\",0,0,10,20,0,0\n";
    hgeFont f("nobitmap.fnt");
    EXPECT_NE(f.Glyph('A'), nullptr);
    EXPECT_EQ(f.Glyph('B'), nullptr);
    EXPECT_EQ(f.TextureHandle(), 0u);
}

// A picture is shared by fonts that ask for the same path with the same mipmap setting, and is
// freed when its last user goes.
TEST_F(FontTest, TextureCacheSharesByPathAndMipmap) {
    {
        hgeFont a("fonts/f.fnt");
        {
            hgeFont b("fonts/f.fnt");
            EXPECT_EQ(a.TextureHandle(), b.TextureHandle());
            hgeFont c("fonts/f.fnt", true);
            EXPECT_NE(c.TextureHandle(), a.TextureHandle());
            // a and b count; c uses the mipmapped copy, which is a separate entry.
            EXPECT_EQ(FontTextureUsers("fonts/glyphs.png", false), 2);
        }
        // Three fonts, two loads: b found the picture of a.
        EXPECT_EQ(engine().loads.size(), 2u);
        EXPECT_EQ(engine().freed.size(), 1u);  // the mipmapped one
        EXPECT_EQ(FontTextureUsers("fonts/glyphs.png", false), 1);
    }
    EXPECT_EQ(engine().freed.size(), 2u);
    EXPECT_EQ(FontTextureUsers("fonts/glyphs.png", false), 0);
}

// A second Bitmap line must not free the first picture, because glyphs read earlier still refer to
// it. The font's own handle is that of the last one, and both go with the font.
TEST_F(FontTest, EveryBitmapIsKeptUntilTheFontGoes) {
    engine().images["fonts/other.png"] = {32, 32};
    engine().files["fonts/two.fnt"] =
        "[HGEFONT]\nBitmap=glyphs.png\nChar=\"A\",0,0,8,8,0,0\nBitmap=other.png\nChar=\"B\",0,0,8,8,0,0\n";
    {
        hgeFont f("fonts/two.fnt");
        EXPECT_EQ(FontTextureUsers("fonts/glyphs.png", false), 1) << "glyph A still draws with it";
        EXPECT_EQ(FontTextureUsers("fonts/other.png", false), 1);
        EXPECT_NE(f.Glyph('A')->TextureHandle(), 0u);
        EXPECT_EQ(f.Glyph('B')->TextureHandle(), f.TextureHandle());
        EXPECT_NE(f.Glyph('A')->TextureHandle(), f.TextureHandle());
        EXPECT_TRUE(engine().freed.empty());
    }
    EXPECT_EQ(engine().freed.size(), 2u);
    EXPECT_EQ(FontTextureUsers("fonts/glyphs.png", false), 0);
}

// The folder is cut at the last backslash even when a slash follows it: base\sub/f.fnt gives
// base\, not base\sub/.
TEST_F(FontTest, BitmapFolderComesFromLastBackslashFirst) {
    engine().images["base\\glyphs.png"] = {16, 16};
    engine().files["base\\sub/f.fnt"] = "[HGEFONT]\nBitmap = glyphs.png\n";
    hgeFont f("base\\sub/f.fnt");
    EXPECT_EQ(engine().loads, std::vector<std::string>{"base\\glyphs.png"});
}

TEST_F(FontTest, UndefinedBytesFallBackToQuestionMarkOrAreSkipped) {
    hgeFont f("fonts/f.fnt");
    // The literal is split because the escape would otherwise take in the B as a further
    // hexadecimal digit.
    f.Draw(0, 0, HGETEXT_LEFT, "A\x80" "B");
    EXPECT_EQ(DrawnX(), (std::vector<float>{1, 13}));  // skipped: no advance

    engine().files["q.fnt"] = "[HGEFONT]\nBitmap=fonts/glyphs.png\nChar=\"?\",0,0,8,8,0,0\n";
    hgeFont q("q.fnt");
    // Both bytes are drawn as the question mark, which is 8 wide, so the second stands at 8.
    q.Draw(0, 0, HGETEXT_LEFT, "\xE9\xE9");  // Windows-1252 bytes without a glyph
    EXPECT_EQ(DrawnX(), (std::vector<float>{0, 8}));
}

TEST_F(FontTest, AlignmentPerLineAndPrefix) {
    hgeFont f("fonts/f.fnt");
    f.Draw(100, 0, HGETEXT_CENTER, "AB\nA");  // lines 33 and 13 wide
    std::vector<hgeQuad> q = engine().TakeQuads();
    ASSERT_EQ(q.size(), 3u);
    // Half of 33 is cut to 16, and A has 1 space before it: 85. For the second line half of 13 is
    // cut to 6, giving 95.
    EXPECT_FLOAT_EQ(q[0].v[0].x, 100 - 16 + 1);
    EXPECT_FLOAT_EQ(q[2].v[0].x, 100 - 6 + 1);
    // The third quad is the A of the second line; the line break itself draws nothing.
    EXPECT_FLOAT_EQ(q[2].v[0].y, 30);

    f.Draw(100, 0, HGETEXT_RIGHT, "AB");
    EXPECT_FLOAT_EQ(engine().TakeQuads().at(0).v[0].x, 100 - 33 + 1);

    f.DrawPrefix(100, 0, HGETEXT_RIGHT, 0, "AB");
    EXPECT_TRUE(DrawnX().empty());
    // Alignment uses the width of the full line, 33, not that of the one character shown, so text
    // revealed bit by bit does not shift.
    f.DrawPrefix(100, 0, HGETEXT_RIGHT, 1, "AB");  // placed where the whole line stands
    EXPECT_EQ(DrawnX(), std::vector<float>{100 - 33 + 1});
    // A count beyond the end draws the whole text.
    f.DrawPrefix(0, 0, HGETEXT_LEFT, 99, "AB\nA");
    EXPECT_EQ(DrawnX().size(), 3u);
}

TEST_F(FontTest, ScaleAndProportionScaleAdvances) {
    hgeFont f("fonts/f.fnt");
    f.SetGlyphScale(2.0f);
    f.SetProportion(0.5f);
    f.SetTracking(1.0f);
    f.Draw(0, 0, HGETEXT_LEFT, "AA");
    // Scale 2 times proportion 0.5 leaves widths as they were, so A advances 13, and tracking adds
    // 1. The second glyph stands at 14 + 1 = 15.
    EXPECT_EQ(DrawnX(), (std::vector<float>{1, 1 + 14}));
    // Tracking counts after the last glyph too: 2 x 14.
    EXPECT_FLOAT_EQ(f.TextWidth("AA"), 28);
    EXPECT_FLOAT_EQ(f.TextHeight("A\nA"), 60);
}

TEST_F(FontTest, BoxWrapsAtBlanksAndPlacesVertically) {
    hgeFont f("fonts/f.fnt");
    f.DrawFormattedInBox(0, 0, 40, 200, HGETEXT_LEFT | HGETEXT_TOP, "%s", "AB A AB");
    std::vector<hgeQuad> q = engine().TakeQuads();
    // "AB A" is 33 + 5 + 13 = 51 wide, more than 40: each blank becomes a line break.
    ASSERT_EQ(q.size(), 5u);
    // Three lines result: AB at 0, A at 30 and AB at 60. The blanks turned into breaks draw no
    // quad, which leaves 5.
    EXPECT_FLOAT_EQ(q[2].v[0].y, 30);
    EXPECT_FLOAT_EQ(q[2].v[0].x, 1);
    EXPECT_FLOAT_EQ(q[3].v[0].y, 60);

    // A first word wider than the box keeps a line of its own, counted once.
    f.DrawFormattedInBox(0, 0, 10, 200, HGETEXT_MIDDLE, "%s", "ABAB");
    q = engine().TakeQuads();
    ASSERT_EQ(q.size(), 4u);
    // One line of 30 in a height of 200 starts at 85. Counting an empty line before the long word
    // would move it up to 70.
    EXPECT_FLOAT_EQ(q[3].v[0].y, (200 - 30) / 2);
    EXPECT_FLOAT_EQ(q[3].v[0].x, 33 + 13);
    f.DrawFormattedInBox(0, 0, 10, 200, HGETEXT_BOTTOM, "%s", "ABAB A\nB");
    q = engine().TakeQuads();
    ASSERT_EQ(q.size(), 6u);
    // ABAB, A and B make three lines, 90 high, so the first starts at 110 and the last at 170.
    EXPECT_FLOAT_EQ(q[0].v[0].y, 200 - 3 * 30);
    EXPECT_FLOAT_EQ(q[5].v[0].y, 200 - 30);

    f.DrawFormattedInBox(0, 0, 100, 100, HGETEXT_RIGHT | HGETEXT_BOTTOM, "%s", "A");
    q = engine().TakeQuads();
    EXPECT_FLOAT_EQ(q.at(0).v[0].x, 100 - 13 + 1);
    EXPECT_FLOAT_EQ(q.at(0).v[0].y, 100 - 30);

    // The prefix is counted in the wrapped text, where the break has taken the place of the blank:
    // A, B, break, A.
    f.DrawFormattedInBoxPrefix(0, 0, 40, 200, HGETEXT_LEFT, 4, "%s", "AB A AB");
    EXPECT_EQ(engine().TakeQuads().size(), 3u);  // "AB", the break and "A"
}

TEST_F(FontTest, TintIsScaledByAlphaFactor) {
    hgeFont f("fonts/f.fnt");
    f.SetAlphaFactor(0.5f);
    f.SetTint(0xFFFFFFFF);
    // 255 x 0.5 is 127.5, cut to 0x7F. Just the alpha byte is scaled; the colour bytes stay FF.
    EXPECT_EQ(f.Tint(), 0x7FFFFFFFu);
    // The tint must reach the glyphs' own vertices, as depth and blend mode do below.
    EXPECT_EQ(f.Glyph('A')->VertexColor(3), 0x7FFFFFFFu);
    f.SetDepth(0.1f);
    f.SetBlend(BLEND_COLORADD);
    EXPECT_FLOAT_EQ(f.Glyph('B')->VertexZ(0), 0.1f);
    EXPECT_EQ(f.Glyph('B')->Blend(), BLEND_COLORADD);
}

TEST_F(FontTest, FormattedTextIsCut) {
    hgeFont f("fonts/f.fnt");
    const std::string longText(5000, 'A');
    f.DrawFormatted(0, 0, HGETEXT_LEFT, "%s", longText.c_str());
    // Of 5000 characters 4095 are drawn, what a buffer of 4096 holds beside its terminating zero.
    EXPECT_EQ(engine().TakeQuads().size(), 4095u);
}

TEST_F(FontTest, TextInABoxIsDrawnWholeAndWrappedAsTheFormattedForm) {
    hgeFont f("fonts/f.fnt");
    f.DrawFormattedInBox(0, 0, 40, 200, HGETEXT_LEFT | HGETEXT_BOTTOM, "%s", "AB A AB");
    const std::vector<hgeQuad> formatted = engine().TakeQuads();
    f.DrawInBox(0, 0, 40, 200, HGETEXT_LEFT | HGETEXT_BOTTOM, "AB A AB");
    const std::vector<hgeQuad> plain = engine().TakeQuads();
    ASSERT_EQ(plain.size(), formatted.size());
    // Both forms must agree quad by quad, which ties the wrapping and the bottom alignment of one
    // to the other.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_FLOAT_EQ(plain[i].v[0].x, formatted[i].v[0].x);
        EXPECT_FLOAT_EQ(plain[i].v[0].y, formatted[i].v[0].y);
    }

    // Far beyond the formatting buffer; the text given is left as it was.
    std::string longText;
    // 62 characters a line, 6200 in all. A line is 60 x 13 + 5 = 785 wide and fits the box of
    // 2000, so nothing wraps and the blank before each break is drawn as quad 61.
    for (int line = 0; line < 100; ++line) longText += std::string(60, 'A') + " \n";
    const std::string given = longText;
    f.DrawInBox(0, 0, 2000, 20000, HGETEXT_LEFT, longText);
    const std::vector<hgeQuad> q = engine().TakeQuads();
    EXPECT_EQ(longText, given);
    ASSERT_EQ(q.size(), 100u * 61u);
    // The last of 100 lines starts 99 line heights down, at 2970.
    EXPECT_FLOAT_EQ(q.back().v[0].y, 99 * 30);
}

}  // namespace
