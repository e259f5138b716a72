// The welcome window's tree and pages: the tree dumped and compared with golden text, the page
// each status shows, a second build and a close without a tree, the pictures it names against
// the shipped archive, and the deactivation script of its debug page as XML that xmllint reads.
//
// golden/welcome_window.txt follows the window's table row by row: the page deck on the status
// model (0 to 4, card by user value); the splash deck a single slide show of 28 ticks over two
// slides, the debug deck one of 60 ticks over three cards; the colours as RGB565: white 0xFFFF,
// red (255, 0, 0) 0xF800, the needle box's fill (228, 228, 228) 0xE73C and frame (128, 128, 128)
// 0x8410, the debug page's orange (255, 163, 70) 0xFD08; the confirm button selecting the
// debug deck's minimum plus 2.
#include "WindowTestSupport.h"

#include "ui_app/UICKR7/CUIWinWelcome.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_utilities/tests/UICIParamTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{

using UICKR7::CUIWinWelcome;
using UICKR7::CWindowDump;

class CUIWinWelcomeTest : public UICIParamTest::CParamFixture
{
protected:
    void SetUp() override
    {
        UICIParamTest::CParamFixture::SetUp();
        onWin([this] { window = std::make_unique<CUIWinWelcome>(); });
    }
    void TearDown() override
    {
        onWin([this] {
            window.reset();
            parent.reset();
        });
        UICIParamTest::CParamFixture::TearDown();
    }

    std::unique_ptr<CUIWinWelcome> window;
    std::unique_ptr<UIF::CUIFPanel> parent;
};

TEST_F(CUIWinWelcomeTest, TreeDumpEqualsItsGolden)
{
    std::string text;
    onWin([&] {
        window->build(nullptr);
        text = CWindowDump::dump(window->getRoot());
    });
    windowtest::expectGoldenText(text, "welcome_window");
}

TEST_F(CUIWinWelcomeTest, EachStatusShowsItsPage)
{
    onWin([&] {
        window->build(nullptr);
        const auto widgets = CWindowDump::widgets(window->getRoot());
        auto* pages = dynamic_cast<UIF::CUIFCardDeck*>(widgets.at(1));
        ASSERT_NE(pages, nullptr);
        // Status -> the row of its page (build order from 1).
        const struct
        {
            int status;
            int row;
        } steps[] = {{0, 3}, {1, 4}, {3, 19}, {2, 18}, {4, 20}, {1, 20}, {3, 19}};
        for (const auto& step : steps)
        {
            window->setAppStatus(step.status);
            ASSERT_NE(pages->getShownCard(), nullptr);
            EXPECT_EQ(pages->getShownCard()->getWidget(), widgets.at(step.row - 1))
                << "status " << step.status;
        }
    });
}

TEST_F(CUIWinWelcomeTest, BuildsOnceIntoItsParentAndClosesOnlyWhatItBuilt)
{
    onWin([&] {
        window->close(); // nothing built: nothing happens
        parent = std::make_unique<UIF::CUIFPanel>(0, 0, 320, 234);
        window->build(parent.get());
        UIF::CUIFWidget* root = window->getRoot();
        const std::string first = CWindowDump::dump(root);
        window->build(parent.get());
        EXPECT_EQ(window->getRoot(), root);
        EXPECT_EQ(CWindowDump::dump(window->getRoot()), first);
        EXPECT_EQ(root->getParent(), parent.get());

        window->close();
        EXPECT_EQ(window->getRoot(), nullptr);
        EXPECT_EQ(parent->getFirstChild(), nullptr);
    });
}

TEST_F(CUIWinWelcomeTest, NamesOnlyShippedPictures)
{
    std::vector<std::string> missing;
    onWin([&] {
        window->build(nullptr);
        missing = windowtest::unshippedPictures(window->getRoot());
    });
    EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(CUIWinWelcomeTest, TheDeactivationScriptIsWellFormedXml)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("t52-welcome-script-" + std::to_string(::getpid()) + ".xml");
    std::ofstream(file) << CUIWinWelcome::DEACTIVATION_SCRIPT;
    EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "'").c_str()), 0);
    std::filesystem::remove(file);
}

} // namespace
