// The context help's window and the help pages: the window's tree dumped and compared with
// golden text, the knob mappings its page pushes while shown and pops when hidden, the pictures
// it names against the shipped archive, and a page in the English help for every help id that
// the global windows' tables name.
//
// golden/context_help_window.txt follows the window's table row by row: the root panel (kind 1,
// container); the help deck on the shown model (0 to 1, index mode) with the model text in font
// 2, black, centred and shrinking; the layer with "CONTEXTHELP" centred; the page card
// "_wallpaper" grey 0xC618 with an empty centred bitmap slot; the dialog bar "_dialogbar" at
// 0, 192, 320 x 42, grey; the delimiter "_delemiter" kind 2 (128, 128, 128) 0x8410; "esc" named
// "w0266" at 273, 4, 40 x 35, kind 4 (164, 164, 164) 0xA534 with "ESC", pressed kind 6
// (128, 255, 255); the knob sign at 227, 5 and the question mark at 7, 2; the history keys
// "scroll" at 105, 4 and 155, 4, kind 4 grey with the enabled picture as model bitmap, the
// disabled face (kind 5, fill off) with the disabled picture, pressed kind 6, press mode 1; the
// page area 320 x 192 and the page (an HTML panel on the help model, white 0xFFFF, model text in
// font 2 black centred shrinking). Pictures keyed white.
#include "WindowTestSupport.h"
#include "cmake/TestSourceRoot.h"

#include "ui_app/UICKR7/CUIActionContextHelp.h"
#include "ui_app/UICKR7/CUIWinMsgBox.h"
#include "ui_app/UICKR7/CUIWinSystemMode.h"
#include "ui_app/UICKR7/CUIWinWelcome.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_embroidery/UICKR7/CUIWinEmbroiderySelectHoop.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_utilities/tests/UICIParamTestSupport.h"

#include "platform/peg/PegMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace contexthelptest
{

using UICKR7::CUIActionContextHelp;
using UICKR7::CWindowDump;
using Encoder = UICUtil::CUIManualIncrementEncoder;

class CUIActionContextHelpTest : public UICIParamTest::CParamFixture
{
protected:
    void SetUp() override
    {
        UICIParamTest::CParamFixture::SetUp();
        onWin([this] {
            map = new Encoder::CMIEMapAction();
            encoder1 = std::make_unique<Encoder>(1, nullptr);
            encoder2 = std::make_unique<Encoder>(2, nullptr);
            map->addEncoder(encoder1.get());
            map->addEncoder(encoder2.get());
            window = std::make_unique<CUIActionContextHelp::CWinContextHelp>(map);
        });
    }
    void TearDown() override
    {
        onWin([this] {
            // The window's tree goes first: its page holds the map's actions.
            delete window->getRootWidget();
            window.reset();
            encoder1.reset();
            encoder2.reset();
            map->terminate();
        });
        UICIParamTest::CParamFixture::TearDown();
    }

    Encoder::CMIEMapAction* map = nullptr;
    std::unique_ptr<Encoder> encoder1;
    std::unique_ptr<Encoder> encoder2;
    std::unique_ptr<CUIActionContextHelp::CWinContextHelp> window;
};

TEST_F(CUIActionContextHelpTest, TreeDumpEqualsItsGolden)
{
    std::string text;
    onWin([&] { text = CWindowDump::dump(window->getRootWidget()); });
    windowtest::expectGoldenText(text, "context_help_window");
}

TEST_F(CUIActionContextHelpTest, NamesOnlyShippedPictures)
{
    std::vector<std::string> missing;
    onWin([&] { missing = windowtest::unshippedPictures(window->getRootWidget()); });
    EXPECT_TRUE(missing.empty()) << missing.front();
}

// Shown, the page maps knob 1 to its scroll model by 10 and knob 2 by 20 over what the knobs
// had; hidden, the knobs have their earlier mappings again.
TEST_F(CUIActionContextHelpTest, ThePageScrollsWithTheKnobsWhileItIsShown)
{
    onWin([&] {
        encoder1->pushNullItem();
        Encoder::CActionItem* earlier = encoder1->getTopItem();
        UIF::CUIFHTMLPanel* page = window->getPage();
        ASSERT_NE(page, nullptr);
        page->message(PegMessage(PegMsg::Show, page));
        ASSERT_EQ(encoder1->getItemCount(), 2u);
        ASSERT_EQ(encoder2->getItemCount(), 1u);
        auto* top1 = dynamic_cast<Encoder::CActionIncrementValue*>(encoder1->getTopItem());
        auto* top2 = dynamic_cast<Encoder::CActionIncrementValue*>(encoder2->getTopItem());
        ASSERT_NE(top1, nullptr);
        ASSERT_NE(top2, nullptr);
        page->message(PegMessage(PegMsg::Hide, page));
        EXPECT_EQ(encoder1->getItemCount(), 1u);
        EXPECT_EQ(encoder1->getTopItem(), earlier);
        EXPECT_EQ(encoder2->getItemCount(), 0u);
    });
}

// Every help id ("w" and four digits) that a global window's table names has its page in the
// English help, in the source folder and in the shipped archive.
TEST(ContextHelpPages, EveryHelpIdOfTheGlobalWindowsHasItsPage)
{
    std::set<std::string> ids;
    for (const UICKR7::CWindowLayout* layout :
         {&UICKR7::CUIWinSystemMode::layout(), &UICKR7::CUIWinWelcome::layout(),
          &UICKR7::CUIWinMsgBox::layout(), &CUIActionContextHelp::CWinContextHelp::layout(),
          &UICKR7::CUIWinEmbroiderySelectHoop::layout()})
        for (const UICKR7::SWidget& row : layout->widgets)
            if (row.name != nullptr)
                ids.insert(row.name);
    ids.insert("w4724"); // the page of a touch on no named control
    ASSERT_FALSE(ids.empty());
    const std::string source = std::string(t52test::sourceRoot());
    ASSERT_FALSE(source.empty());
    const std::string archive =
        windowtest::envFolder("T52_BUILD_DIR") + "/AppData/ui_language_english.zip";
    ASSERT_TRUE(std::filesystem::exists(archive)) << archive;
    std::string members;
    {
        const std::string command =
            "python3 -c \"import sys, zipfile; "
            "print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))\" '" +
            archive + "'";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char line[512];
        while (std::fgets(line, sizeof line, pipe))
            members += line;
        EXPECT_EQ(::pclose(pipe), 0);
    }
    for (const std::string& id : ids)
    {
        SCOPED_TRACE(id);
        const std::string page = source + "/data/ui_language/english/" + id + ".htm";
        ASSERT_TRUE(std::filesystem::exists(page));
        const std::string text = windowtest::readFile(page);
        EXPECT_EQ(text.rfind("<html>", 0), 0u);
        EXPECT_NE(text.find("</html>"), std::string::npos);
        EXPECT_NE(members.find(id + ".htm"), std::string::npos) << "not in " << archive;
    }
}

} // namespace contexthelptest
