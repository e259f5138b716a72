// The font files the machine ships and the GUI kit's default fonts over Latin-1: a python3
// reader written from the file format agrees with the loader on every page, and the letters
// above 126 ("Ä", "é", "ß", "€" as Windows-1252 bytes) are FreeType's own monochrome glyphs,
// as the generator's --glyph prints them, through the loader and through a default font; the
// regular font's digits are those glyphs in narrowed cells, and the numbers the screens show in
// small boxes fit them.
#include "UICUtilTestSupport.h"

#include "persistence/tests/ZIPTestTools.h"
#include "platform/peg/PegDefaultFonts.h"
#include "ui_utilities/UICUtil/UICUtilFontLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace ShippedFontsTests
{

using ziptest::shellQuote;

// Pages as "kind ascent descent height bpl first last N D ones", one line each.
const char* const kReader = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[0] == 0x34 and data[1] == 0x12
at = 146
while at + 26 <= len(data):
    kind, ascent, descent, height, bpl, first, last = struct.unpack_from('<BBBBHHH', data, at)
    n, = struct.unpack_from('<H', data, at + 24)
    offsets = struct.unpack_from('<%dH' % n, data, at + 26)
    d, = struct.unpack_from('<I', data, at + 26 + 2 * n)
    bits = data[at + 30 + 2 * n:at + 30 + 2 * n + d]
    ones = sum(bin(b).count('1') for b in bits)
    print(kind, ascent, descent, height, bpl, first, last, n, d, ones)
    at += 30 + 2 * n + d
)";

std::string describe(const PegFont* font)
{
    std::string out;
    for (; font != nullptr; font = font->next)
    {
        const int n = font->last - font->first + 2;
        const int d = font->height * font->bytesPerRow;
        int ones = 0;
        for (int i = 0; i < d; ++i)
            for (int bit = 0; bit < 8; ++bit)
                ones += (font->bitmap[i] >> bit) & 1;
        char line[120];
        std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %d %d\n", font->kind,
                      font->ascent, font->descent, font->height, font->bytesPerRow, font->first,
                      font->last, n, d, ones);
        out += line;
    }
    return out;
}

class ShippedFontsTest : public UICUtilTest::CUtilFixture
{
protected:
    void SetUp() override
    {
        UICUtilTest::CUtilFixture::SetUp();
        const char* build = std::getenv("T52_BUILD_DIR");
        ASSERT_NE(build, nullptr) << "T52_BUILD_DIR is not set";
        m_build = build;
        ASSERT_TRUE(std::filesystem::exists(m_build + "/AppData/ui_font_default.bin"));
    }
    void TearDown() override
    {
        if (m_normal)
            UICUtil::releaseFont(m_normal);
        if (m_bold)
            UICUtil::releaseFont(m_bold);
        UICUtilTest::CUtilFixture::TearDown();
    }

    // The two shipped font files, copied into the test's data folder and loaded from there.
    void loadShippedFonts()
    {
        for (const char* name : {"ui_font_default.bin", "ui_font_bold.bin"})
            std::filesystem::copy_file(m_build + "/AppData/" + name, data().data() + "/" + name);
        m_normal = UICUtil::loadFont("ui_font_default.bin");
        m_bold = UICUtil::loadFont("ui_font_bold.bin");
        ASSERT_NE(m_normal, nullptr);
        ASSERT_NE(m_bold, nullptr);
    }

    // The glyph of the byte as FreeType renders it: rows of '#' and '.', and its placement.
    struct SGlyph
    {
        int left = 0;
        int top = 0;
        int advance = 0;
        std::vector<std::string> rows;
    };
    SGlyph freeType(const std::string& face, int size, int byte)
    {
        const std::string out = ziptest::run(shellQuote(m_build + "/t52fontgen") + " --glyph " +
                                             shellQuote(face + ":" + std::to_string(size)) + " " +
                                             std::to_string(byte));
        std::istringstream in(out);
        SGlyph glyph;
        std::string word;
        in >> word >> glyph.left >> word >> glyph.top >> word >> glyph.advance;
        for (std::string row; in >> row;)
            glyph.rows.push_back(row);
        return glyph;
    }
    // The font's cell of the byte as rows of '#' and '.', and FreeType's glyph placed in a cell
    // of the same size at the font's baseline.
    static void compare(const PegFont& font, const SGlyph& glyph, int byte)
    {
        const auto c = static_cast<unsigned char>(byte);
        const int width = font.charWidth(c);
        EXPECT_EQ(width, glyph.advance);
        std::vector<std::string> expected(font.height, std::string(width, '.'));
        for (size_t row = 0; row < glyph.rows.size(); ++row)
            for (size_t column = 0; column < glyph.rows[row].size(); ++column)
            {
                const int x = glyph.left + static_cast<int>(column);
                const int y = font.ascent - glyph.top + static_cast<int>(row);
                if (glyph.rows[row][column] == '#' && x >= 0 && x < width && y >= 0 &&
                    y < font.height)
                    expected[y][x] = '#';
            }
        std::vector<std::string> drawn(font.height, std::string(width, '.'));
        for (int y = 0; y < font.height; ++y)
            for (int x = 0; x < width; ++x)
                if (font.pixel(c, x, y))
                    drawn[y][x] = '#';
        EXPECT_EQ(drawn, expected);
        EXPECT_NE(std::count(drawn.begin(), drawn.end(), std::string(width, '.')),
                  static_cast<long>(font.height))
            << "the glyph draws something";
    }

    std::string m_build;
    PegFont* m_normal = nullptr;
    PegFont* m_bold = nullptr;
};

TEST_F(ShippedFontsTest, APythonReaderAgreesWithTheLoader)
{
    for (const char* name : {"ui_font_default.bin", "ui_font_bold.bin"})
    {
        SCOPED_TRACE(name);
        std::filesystem::copy_file(m_build + "/AppData/" + name, data().data() + "/" + name);
        ziptest::writeFile(data().data() + "/reader.py", kReader);
        const std::string python =
            ziptest::run(ziptest::python() + " " + shellQuote(data().data() + "/reader.py") + " " +
                         shellQuote(data().data() + "/" + name));
        PegFont* font = UICUtil::loadFont(name);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(describe(font), python);
        EXPECT_EQ(font->first, 0x20);
        EXPECT_EQ(font->last, 0xFF);
        EXPECT_EQ(font->height, font->ascent + font->descent);
        UICUtil::releaseFont(font);
    }
}

TEST_F(ShippedFontsTest, LettersAboveAsciiAreFreeTypesOwnGlyphs)
{
    ASSERT_NO_FATAL_FAILURE(loadShippedFonts());
    const PegFont* normal = m_normal;
    const PegFont* bold = m_bold;
    for (int byte : {0xC4, 0xE9, 0xDF, 0x80})
    {
        SCOPED_TRACE(byte);
        compare(*normal, freeType(T52_UI_FONT_FACE, T52_UI_FONT_SIZE, byte), byte);
        compare(*bold, freeType(T52_UI_FONT_FACE_BOLD, T52_UI_FONT_SIZE, byte), byte);
        // Default font 4 is rendered at 17 pixels.
        compare(*pegDefaultFont(4), freeType(T52_FONT_FACE, 17, byte), byte);
    }
    // The bytes Windows-1252 leaves unassigned, and the control codes, have no width.
    for (int byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x7F})
        EXPECT_EQ(normal->charWidth(static_cast<unsigned char>(byte)), 0) << byte;
}

// The regular font's digits are FreeType's glyphs in cells narrowed to the widest digit's ink
// (its left side bearing plus its ink width), so all ten are equally wide and none loses a
// pixel; the bold font's digits keep FreeType's advance.
TEST_F(ShippedFontsTest, RegularDigitsAreNarrowedToTheirInkAndBoldDigitsAreNot)
{
    ASSERT_NO_FATAL_FAILURE(loadShippedFonts());
    const PegFont* normal = m_normal;
    const PegFont* bold = m_bold;
    std::vector<SGlyph> digits;
    int inkRight = 0;
    for (int digit = '0'; digit <= '9'; ++digit)
    {
        digits.push_back(freeType(T52_UI_FONT_FACE, T52_UI_FONT_SIZE, digit));
        ASSERT_FALSE(digits.back().rows.empty()) << digit;
        inkRight =
            std::max(inkRight, digits.back().left + static_cast<int>(digits.back().rows[0].size()));
    }
    EXPECT_LT(inkRight, digits[0].advance) << "the face's digits have a right side bearing";
    for (int digit = '0'; digit <= '9'; ++digit)
    {
        SCOPED_TRACE(digit);
        SGlyph glyph = digits[static_cast<size_t>(digit - '0')];
        glyph.advance = inkRight;
        compare(*normal, glyph, digit);
        compare(*bold, freeType(T52_UI_FONT_FACE_BOLD, T52_UI_FONT_SIZE, digit), digit);
    }
}

// The numbers the screens place in small boxes fit them whole. Each box is the widget's width
// less the placement's offset, and the text is the widest the box shows:
// - the stitch-regulator window's length picture: 30 columns, text at left + 2, bold: "5.00";
// - the sewing window's length scale: a 30-pixel panel, text at left + 2: "2.50", in the bold
//   font or, when that is too wide, the regular one (the smallest the font provider offers);
// - the clock button: 37 columns, bold, centred: "10:30" ("12:59" is narrower: "2", "5" and
//   "9" are as wide as "0" and "3");
// - the keys "ZLT1" and "ZLT2": 34 columns, bold in one state and regular in the other;
// - the tension and pressure texts: panels 21 and 20 by 10, regular, centred both ways: the
//   tension's "40.0" and "40.5" (tenfold, one decimal), the pressure's "5.0"; the digits' ink
//   must lie in the panel's 10 rows when the line (the font's height) is centred as the
//   placement does it, top = (10 - height) / 2 truncated toward zero.
TEST_F(ShippedFontsTest, NumbersFitTheBoxesTheScreensPlaceThemIn)
{
    ASSERT_NO_FATAL_FAILURE(loadShippedFonts());
    const PegFont* normal = m_normal;
    const PegFont* bold = m_bold;
    struct SBox
    {
        const char* where;
        bool bold;
        const char* text;
        int columns;
    };
    const SBox boxes[] = {
        {"length picture", true, "5.00", 28}, {"length scale", true, "2.50", 28},
        {"length scale", false, "2.50", 28},  {"clock", true, "10:30", 37},
        {"clock", true, "12:59", 37},         {"ZLT1 key", true, "ZLT1", 34},
        {"ZLT2 key", false, "ZLT2", 34},      {"tension text", false, "40.0", 21},
        {"tension text", false, "40.5", 21},  {"pressure text", false, "5.0", 20}};
    for (const SBox& box : boxes)
    {
        SCOPED_TRACE(std::string(box.where) + " \"" + box.text + "\"");
        const PegFont* font = box.bold ? bold : normal;
        EXPECT_LE(font->textWidth(box.text), box.columns);
    }
    // The digits' ink, in a line centred on 10 rows.
    const int top = (10 - normal->height) / 2;
    for (unsigned char digit = '0'; digit <= '9'; ++digit)
        for (int y = 0; y < normal->height; ++y)
            for (int x = 0; x < normal->charWidth(digit); ++x)
                if (normal->pixel(digit, x, y))
                {
                    EXPECT_GE(top + y, 0) << digit;
                    EXPECT_LT(top + y, 10) << digit;
                }
}

} // namespace ShippedFontsTests
