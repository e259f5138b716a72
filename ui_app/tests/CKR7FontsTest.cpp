// The user interface's fonts: which file each index reads, the built-in font for a file that
// does not load, each file tried once, and the Japanese pages behind both fonts. Font files are
// written byte by byte from their format into a data folder of the test's own.
#include "ui_app/UICKR7/CKR7Fonts.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/peg/PegDefaultFonts.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "ui_utilities/tests/UICUtilFontFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace CKR7FontsTests
{

using UICKR7::CKR7Fonts;
using namespace UICUtilFontTest;

class CKR7FontsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OSSWin32::COSServiceMGR::installDefault();
        CKR7Fonts::forgetFonts();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
    }
    void TearDown() override
    {
        CKR7Fonts::forgetFonts();
        FSAI::IAbstractFactory::deleteInstance();
    }
    void file(const std::string& name, const SPage& page)
    {
        const Bytes bytes = fontFile({page});
        m_folder.write("AppData/" + name, std::string(bytes.begin(), bytes.end()));
    }
    static SPage page(uint16_t first, uint16_t last, int width)
    {
        SPage p;
        p.first = first;
        p.last = last;
        p.width = width;
        return p;
    }

    WinCurrentFolderGuard m_guard;
    WinTestFolder m_folder;
};

TEST_F(CKR7FontsTest, WithoutFilesEveryIndexIsTheBuiltInFontAndNoFileIsTriedAgain)
{
    CKR7Fonts fonts;
    EXPECT_EQ(UIF::getFontProvider(), &fonts);
    for (int index : {-1, 0, 2, 3, 5, 7})
        EXPECT_EQ(fonts.getFont(index), pegBuiltinFont()) << index;
    file(CKR7Fonts::NORMAL_FILE, page(0x20, 0x7E, 4));
    EXPECT_EQ(fonts.getFont(2), pegBuiltinFont());
    // The built-in font: one page of kind 1, 16 high, codes 0 to 255, control codes without width.
    const PegFont* builtin = pegBuiltinFont();
    EXPECT_EQ(std::vector<int>({builtin->kind, builtin->ascent, builtin->descent, builtin->height,
                                builtin->first, builtin->last}),
              std::vector<int>({1, 16, 0, 16, 0, 255}));
    EXPECT_EQ(builtin->next, nullptr);
    EXPECT_EQ(builtin->charWidth('\t'), 0);
    EXPECT_GT(builtin->charWidth('A'), 0);
    EXPECT_GT(builtin->charWidth(0xC4), 0);
    EXPECT_EQ(pegBuiltinFont13()->height, 13);
}

TEST_F(CKR7FontsTest, OnlyTheJapaneseFileGivesTheBuiltInFont)
{
    file(CKR7Fonts::JAPANESE_FILE, page(0x80, 0x9F, 9));
    CKR7Fonts fonts;
    EXPECT_EQ(fonts.getFont(2), pegBuiltinFont());
    EXPECT_EQ(fonts.getFont(4), pegBuiltinFont());
}

TEST_F(CKR7FontsTest, BothFontsEndInTheSameJapanesePages)
{
    file(CKR7Fonts::NORMAL_FILE, page(0x20, 0x7E, 4));
    file(CKR7Fonts::BOLD_FILE, page(0x20, 0x7E, 5));
    file(CKR7Fonts::JAPANESE_FILE, page(0x41, 0x9F, 9));
    {
        CKR7Fonts fonts;
        const PegFont* normal = fonts.getFont(2);
        const PegFont* bold = fonts.getFont(5);
        EXPECT_EQ(fonts.getFont(7), normal);
        EXPECT_EQ(fonts.getFont(-1), normal);
        EXPECT_EQ(fonts.getFont(3), bold);
        EXPECT_NE(normal, bold);
        // Their own pages first ('A' 4 and 5 wide), the Japanese page for the rest.
        EXPECT_EQ(normal->charWidth('A'), 4);
        EXPECT_EQ(bold->charWidth('A'), 5);
        EXPECT_EQ(normal->charWidth(0x90), 9);
        EXPECT_EQ(bold->charWidth(0x90), 9);
        EXPECT_EQ(normal->pageOf(0x90), bold->pageOf(0x90));
        EXPECT_TRUE(normal->pixel(0x90, 0, 0));
        EXPECT_TRUE(bold->pixel(0x90, 0, 0));
    }
    // A provider made later hands out the same pages without reading again.
    std::filesystem::remove(m_folder.data() + "/" + CKR7Fonts::NORMAL_FILE);
    CKR7Fonts again;
    EXPECT_EQ(again.getFont(2)->charWidth('A'), 4);
}

} // namespace CKR7FontsTests
