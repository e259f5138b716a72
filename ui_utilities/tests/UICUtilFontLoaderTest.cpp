// The font file loader over files written here byte by byte from the format: the chain of pages
// in file order, where the reading ends, the checks that keep a bad page from the drawing, and
// characters measured and drawn from the first page that holds them.
#include "UICUtilFontFiles.h"

#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "ui_utilities/UICUtil/UICUtilFontLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace FontLoaderTests
{

using namespace UICUtilFontTest;

// Counts the bytes the loader reads.
class CCountingReader : public FSAI::IReader
{
public:
    CCountingReader(FSAI::IReader* inner, int& count) : m_inner(inner), m_count(count) {}
    int tell() override { return m_inner->tell(); }
    bool isOk() override { return m_inner->isOk(); }
    int read(void* buffer, int length) override
    {
        const int n = m_inner->read(buffer, length);
        m_count += n > 0 ? n : 0;
        return n;
    }
    void seek(int offset, int whence) override { m_inner->seek(offset, whence); }

private:
    std::unique_ptr<FSAI::IReader> m_inner;
    int& m_count;
};

class CCountingFiles : public FSAWin32::CFileAccessFactory
{
public:
    FSAI::IReader* createReader(bool withFolder, const std::string& path) override
    {
        return new CCountingReader(FSAWin32::CFileAccessFactory::createReader(withFolder, path),
                                   bytesRead);
    }
    int bytesRead = 0;
};

class FontLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OSSWin32::COSServiceMGR::installDefault();
        m_files = new CCountingFiles();
        FSAI::IAbstractFactory::setInstance(m_files);
    }
    void TearDown() override
    {
        for (PegFont* font : m_loaded)
            UICUtil::releaseFont(font);
        FSAI::IAbstractFactory::deleteInstance();
    }

    const PegFont* load(const Bytes& bytes)
    {
        m_folder.write("AppData/font.bin", std::string(bytes.begin(), bytes.end()));
        m_files->bytesRead = 0;
        PegFont* font = UICUtil::loadFont("font.bin");
        if (font != nullptr)
            m_loaded.push_back(font);
        return font;
    }
    static int pages(const PegFont* font)
    {
        int count = 0;
        for (; font != nullptr; font = font->next)
            ++count;
        return count;
    }

    WinCurrentFolderGuard m_guard;
    WinTestFolder m_folder;
    CCountingFiles* m_files = nullptr;
    std::vector<PegFont*> m_loaded;
};

TEST_F(FontLoaderTest, NoPagesGiveNothing)
{
    EXPECT_EQ(load(fontFile({})), nullptr);
    Bytes cut = fontFile({});
    cut.resize(100);
    EXPECT_EQ(load(cut), nullptr);
    EXPECT_EQ(UICUtil::loadFont("missing.bin"), nullptr);

    // Swapped magic: refused after the second byte.
    Bytes swapped = fontFile({SPage{}});
    swapped[0] = 0x12;
    swapped[1] = 0x34;
    EXPECT_EQ(load(swapped), nullptr);
    EXPECT_LE(m_files->bytesRead, 2);
}

TEST_F(FontLoaderTest, PagesFormAChainInFileOrder)
{
    SPage a;
    SPage b;
    b.kind = 2, b.ascent = 9, b.descent = 3, b.height = 12, b.first = 0xC0, b.last = 0xC4,
    b.width = 5, b.filler = 0xFF;
    SPage c;
    c.kind = 3, c.first = 0x20, c.last = 0x20, c.width = 7, c.filler = 0x55;
    const PegFont* font = load(fontFile({a, b, c}));
    ASSERT_EQ(pages(font), 3);
    const PegFont* second = font->next;
    const PegFont* third = second->next;
    EXPECT_EQ(third->next, nullptr);
    EXPECT_EQ(std::vector<int>({font->kind, font->ascent, font->descent, font->height,
                                font->bytesPerRow, font->first, font->last}),
              std::vector<int>({1, 6, 2, 8, 2, 'A', 'C'}));
    EXPECT_EQ(std::vector<int>({second->kind, second->ascent, second->descent, second->height,
                                second->bytesPerRow, second->first, second->last}),
              std::vector<int>({2, 9, 3, 12, 4, 0xC0, 0xC4}));
    EXPECT_EQ(std::vector<int>({third->kind, third->first, third->last}),
              std::vector<int>({3, 0x20, 0x20}));
    // Every character from its page: 'B' 3 wide, 0xC2 5 wide, ' ' 7 wide, 'Z' on none.
    EXPECT_EQ(font->charWidth('B'), 3);
    EXPECT_EQ(font->charWidth(0xC2), 5);
    EXPECT_EQ(font->charWidth(' '), 7);
    EXPECT_EQ(font->charWidth('Z'), 0);
    EXPECT_EQ(font->textWidth("A\xC2 Z"), 3 + 5 + 7);
    EXPECT_TRUE(font->pixel(0xC2, 0, 11));
    EXPECT_FALSE(font->pixel(0xC2, 1, 11));
    // Rows past a page's own height are empty.
    EXPECT_FALSE(font->pixel('A', 0, 8));
    EXPECT_FALSE(font->pixel('Z', 0, 0));
}

TEST_F(FontLoaderTest, ReadingEndsAtAnEmptyPageOrStrayBytes)
{
    SPage empty;
    empty.glyphBytes = 0;
    EXPECT_EQ(pages(load(fontFile({SPage{}, empty, SPage{}}))), 1);
    EXPECT_EQ(pages(load(fontFile({SPage{}, SPage{}}, Bytes(10, 0x77)))), 2);
}

TEST_F(FontLoaderTest, OverlappingCharactersComeFromTheFirstPage)
{
    SPage wide;
    wide.first = 'A', wide.last = 'B', wide.width = 6;
    SPage narrow;
    narrow.first = 'B', narrow.last = 'D', narrow.width = 2;
    const PegFont* font = load(fontFile({wide, narrow}));
    ASSERT_EQ(pages(font), 2);
    EXPECT_EQ(font->charWidth('B'), 6);
    EXPECT_EQ(font->charWidth('C'), 2);
    // 'B' of the wide page starts at column 6, where its first column is set.
    EXPECT_TRUE(font->pixel('B', 0, 0));
    EXPECT_FALSE(font->pixel('B', 1, 0));
}

// A page that fails a check is dropped and ends the reading; the page before it stays.
TEST_F(FontLoaderTest, BadPagesAreNeverHandedToTheDrawing)
{
    struct SBad
    {
        const char* what;
        SPage page;
        size_t cut; // bytes cut off the file's end
    };
    auto make = [](auto change) {
        SPage p;
        change(p);
        return p;
    };
    const SBad bad[] = {
        {"first above last", make([](SPage& p) { p.first = 'D', p.last = 'C', p.count = 0; }), 0},
        {"offset table too short", make([](SPage& p) { p.count = 3; }), 0},
        {"offset table too long", make([](SPage& p) { p.count = 5; }), 0},
        {"size not height x bytes per line", make([](SPage& p) { p.glyphBytes = 15; }), 0},
        {"size past the limit",
         make([](SPage& p) { p.height = 255, p.bytesPerLine = 8000, p.first = p.last = 'A'; }), 0},
        {"offsets decreasing", make([](SPage& p) {
             p.offsets = {0, 4, 2, 6};
         }),
         0},
        {"offset past the row", make([](SPage& p) {
             p.offsets = {0, 3, 6, 17};
         }),
         0},
        {"glyph bitmap cut short", SPage{}, 5},
        // The default page is 54 bytes: 26 fixed, 8 of offsets, 4 of size, 16 of glyphs.
        {"offset table cut short", SPage{}, 26},
    };
    for (const SBad& b : bad)
    {
        SCOPED_TRACE(b.what);
        Bytes file = fontFile({SPage{}, b.page});
        file.resize(file.size() - b.cut);
        const PegFont* font = load(file);
        ASSERT_EQ(pages(font), 1);
        EXPECT_EQ(font->first, 'A');
        EXPECT_EQ(font->last, 'C');
    }
}

} // namespace FontLoaderTests
