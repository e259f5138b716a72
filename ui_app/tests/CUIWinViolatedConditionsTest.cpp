// The violated-conditions window on the real window thread (headless), opened by its model as
// the condition owner reports violations: its tree dumped and compared with golden text, the
// card the condition deck shows for an item, the cancel and confirm keys, and the screen of one
// condition compared with a golden picture.
//
// golden/violated_conditions_window.txt is transcribed from the window's table row by row in
// build order: the root 0,0,320,234 "_wallpaper" of kind 1 in yellow 0xFFE0 with its fixed
// picture slot set to none; the dialog bar 0,192,320,42 "_dialogbar" with the delimiter
// "_delemiter" (kind 2, fill (128, 128, 128) 0x8410), the arrows at 118,4 and 162,4 (40 x 35,
// "w0326" and "w0219", class "scroll", press mode 1, kind 4 in 0xC618 with the arrow in the
// model slot centred, the disabled arrow in state 1, pressed kind 6 in (128, 255, 255) as the
// colour setter keeps it), the warning deck 6,5,40,33 (slide show of 18 ticks; "EXCLAMATION"
// centred, then an empty card), the key deck 273,4,40,35 on the confirmation model (min 0, max 1)
// with the "esc" key (cancel action) and the "ok" key (confirm action, on the confirmation model),
// both kind 4 in (164, 164, 164) 0xA534 with their picture centred, pressed kind 6; the page deck
// 0,0,320,187 of one page holding the list 47,10,229,175 "list" (scroll step 1, on the model, min
// 1) with its one line 0,0,229,175 (kind 7 framed (98, 98, 98) 0x630C, the model's text in bold
// red 0xF800 centred and shrinking; pressed kind 7 in 0xC618) and over it the condition deck
// 2,2,225,171 in user-value mode with its 26 cards in the order 20, 19, 15, 16, 17, 2, 1, 30, 32,
// 34, 26, 27, 28, 29, 35, 36, 37, 38, 41, 44, 39, 31, 45, 51, 42, 43, each 0,0,225,171 framed
// (98, 98, 98) with kind 7; the animated cards' small decks loop every 16 ticks over two frames,
// their picture panels carry thing id 1. Every picture is keyed white 0xFFFF.
//
// golden/violated_conditions_window.png was written by the run and checked by eye against the
// table: the yellow window with "UpperThreadInserted" in red on the grey-framed field, the
// threading picture over it, the warning sign at the bottom left, the arrows hidden (one
// condition) and "ESC" at the bottom right.
#include "WindowTestSupport.h"

#include "ui_framework/tests/GoldenPicture.h"
#include "ui_utilities/tests/UICUtilConditionsSupport.h"

#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "ui_app/UICKR7/CKR7Fonts.h"
#include "ui_app/UICKR7/CUIWinViolatedConditions.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"
#include "ui_utilities/UICUtil/CUIVisualStyleFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace violatedconditionswindowtest
{

using Names = std::vector<std::string>;
using UICKR7::CWindowDump;

// The rows of the table the tests look at.
enum ERow
{
    eScrollUp = 4,
    eScrollDown = 5,
    eKeyDeck = 9,
    eCancelCard = 10,
    eCancel = 11,
    eConfirmCard = 12,
    eConfirm = 13,
    eConditionDeck = 18,
};

class CUIWinViolatedConditionsTest : public UICUtilTest::CConditionsFixture
{
protected:
    void beforeModel() override
    {
        const char* build = std::getenv("T52_BUILD_DIR");
        ASSERT_NE(build, nullptr) << "T52_BUILD_DIR is not set";
        for (const char* file : {"ui_font_default.bin", "ui_font_bold.bin", "ui_graphics.zip"})
            std::filesystem::copy_file(std::string(build) + "/AppData/" + file,
                                       data().data() + "/" + file);
    }
    void makeWindow() override
    {
        UICKR7::CKR7Fonts::forgetFonts();
        m_fonts = std::make_unique<UICKR7::CKR7Fonts>();
        m_styles = std::make_unique<UICUtil::CUIVisualStyleFactory>();
        m_pictures = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
        window = new UICKR7::CUIWinViolatedConditions(model);
    }
    void deleteWindow() override { delete window; }
    void afterModel() override
    {
        m_pictures.reset();
        m_styles.reset();
        m_fonts.reset();
        UICKR7::CKR7Fonts::forgetFonts();
        UIF::CUIFLoadableBitmapProvider::unloadAll();
    }

    bool isOpen()
    {
        bool open = false;
        win->runAndWait([&] { open = window->isOpen() && window->getContent() != nullptr; });
        return open;
    }
    // Runs on the window thread against the open tree's widgets (row numbers of the table).
    void onTree(const std::function<void(const windowtest::Widgets&)>& fn)
    {
        windowtest::onOpenTree(*win, window, fn);
    }
    void click(int row)
    {
        onTree([row](const windowtest::Widgets& widgets) { windowtest::clickRow(widgets, row); });
    }
    // The row of the card the deck shows, 0 for none.
    int shownCard(int deckRow)
    {
        int row = -1;
        onTree([&](const std::vector<UIF::CUIFWidget*>& widgets) {
            auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widgets.at(deckRow - 1));
            ASSERT_NE(deck, nullptr);
            row = 0;
            if (deck->getShownCard() == nullptr)
                return;
            for (size_t i = 0; i < widgets.size(); ++i)
                if (widgets[i] == deck->getShownCard()->getWidget())
                    row = static_cast<int>(i) + 1;
        });
        return row;
    }
    // The user value of the condition deck's shown card and the pictures in it; "none" when it
    // shows no card.
    std::string shownCondition()
    {
        std::string text;
        onTree([&](const std::vector<UIF::CUIFWidget*>& widgets) {
            auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widgets.at(eConditionDeck - 1));
            ASSERT_NE(deck, nullptr);
            if (deck->getShownCard() == nullptr)
            {
                text = "none";
                return;
            }
            UIF::CUIFWidget* card = deck->getShownCard()->getWidget();
            text = CWindowDump::number(card->getUserValue());
            for (const std::string& name : CWindowDump::pictureNames(card))
                text += " " + name;
        });
        return text;
    }
    std::vector<uint16_t> screenPixels()
    {
        std::vector<uint16_t> pixels;
        win->runAndWait([&] { pixels = windowtest::drawnScreenRows(240); });
        return pixels;
    }

    UICKR7::CUIWinViolatedConditions* window = nullptr;

private:
    std::unique_ptr<UICKR7::CKR7Fonts> m_fonts;
    std::unique_ptr<UICUtil::CUIVisualStyleFactory> m_styles;
    std::unique_ptr<UICUtil::CUIBitmapStreamFactory> m_pictures;
};

TEST_F(CUIWinViolatedConditionsTest, TreeEqualsItsGoldenAndNamesShippedPictures)
{
    std::string text;
    win->runAndWait([&] {
        std::unique_ptr<UIF::CUIFWidget> root(window->createLayout());
        text = CWindowDump::dump(root.get());
    });
    windowtest::expectGoldenText(text, "violated_conditions_window");

    violate(CCVI::PresserFootLowered);
    ASSERT_TRUE(isOpen());
    std::vector<std::string> missing;
    win->runAndWait([&] { missing = windowtest::unshippedPictures(window->getContent()); });
    EXPECT_TRUE(missing.empty()) << missing.front();
}

// The condition deck shows the card of the item's number: an item without a card shows none
// (the line's name alone), and items that share a picture show the same one.
TEST_F(CUIWinViolatedConditionsTest, TheConditionDeckShowsTheCardOfTheItem)
{
    struct SCase
    {
        CCVI::ECCVConditionItem item;
        const char* shown;
    };
    const SCase cases[] = {
        {CCVI::ModuleConnectionOk, "none"},
        {CCVI::LowerThreadInserted, "32 ANIMATION_53"},
        {CCVI::LowerThreadLevelOk, "36 ANIMATION_53"},
        {CCVI::ThreadTensionOk, "41 ANIMATION_81"},
        {CCVI::ThreadTensionNotTooLow, "42 ANIMATION_81"},
        {CCVI::ThreadTensionNotTooHigh, "43 ANIMATION_81"},
        {CCVI::FeedDogRaised, "16 ARROW_SMALL_UP FEEDDOGDOWN PRESSERFOOT_BIG"},
        {CCVI::MainShaftPositionSynchronized, "45"},
    };
    for (const SCase& c : cases)
    {
        violate(c.item);
        ASSERT_TRUE(isOpen());
        EXPECT_EQ(shownCondition(), c.shown) << CCVI::conditionItemToName(c.item);
        // The line carries the name in its model text.
        onTree([&](const std::vector<UIF::CUIFWidget*>& widgets) {
            UIF::CUIFPresentationModel* line = widgets.at(eConditionDeck - 2)->getModel();
            ASSERT_NE(line, nullptr);
            EXPECT_STREQ(line->getTextProvider()->getText(), CCVI::conditionItemToName(c.item));
        });
        stateChanged(c.item, true, false);
        EXPECT_FALSE(isOpen());
    }
}

// Three conditions: the arrows step through them; cancel answers all three and closes the
// window.
TEST_F(CUIWinViolatedConditionsTest, CancellingThreeConditionsAnswersAllAndCloses)
{
    violate(CCVI::PresserFootLowered);
    violate(CCVI::FeedDogLowered);
    violate(CCVI::UpperThreadInserted);
    ASSERT_TRUE(isOpen());
    EXPECT_EQ(shownCard(eKeyDeck), eCancelCard);
    EXPECT_EQ(shownCondition().substr(0, 2), "19");
    click(eScrollDown);
    EXPECT_EQ(shownCondition().substr(0, 2), "15");
    click(eScrollDown);
    EXPECT_EQ(shownCondition(), "30 ANIMATION_101");
    click(eScrollUp);
    EXPECT_EQ(shownCondition().substr(0, 2), "15");

    click(eCancel);
    EXPECT_EQ(answers(), (Names{"cancel PresserFootLowered", "cancel FeedDogLowered",
                                "cancel UpperThreadInserted"}));
    EXPECT_FALSE(isOpen());
}

// Two conditions of which one needs the user's confirmation: the confirm key shows, and
// confirming answers that one only; the window stays until the owner reports it fulfilled.
TEST_F(CUIWinViolatedConditionsTest, ConfirmAnswersOnlyTheConditionThatNeedsIt)
{
    violate(CCVI::PresserFootLowered);
    EXPECT_EQ(shownCard(eKeyDeck), eCancelCard);
    violate(CCVI::ThreadTensionOk, true);
    EXPECT_EQ(shownCard(eKeyDeck), eConfirmCard);
    click(eConfirm);
    EXPECT_EQ(answers(), Names{"confirm ThreadTensionOk"});
    EXPECT_TRUE(isOpen());
    stateChanged(CCVI::ThreadTensionOk, true, false);
    EXPECT_EQ(shownCard(eKeyDeck), eCancelCard);
    EXPECT_TRUE(isOpen());
}

TEST_F(CUIWinViolatedConditionsTest, OneConditionWithOrWithoutACardEqualsItsGoldenPicture)
{
    violate(CCVI::UpperThreadInserted);
    ASSERT_TRUE(isOpen());
    goldenpicture::expectGoldenPicture(screenPixels().data(), "violated_conditions_window",
                                       "ui_app/tests/golden");

    // An item without a card: its name alone on the framed field.
    violate(CCVI::ModuleConnectionOk);
    stateChanged(CCVI::UpperThreadInserted, true, false);
    ASSERT_TRUE(isOpen());
    goldenpicture::expectGoldenPicture(screenPixels().data(), "violated_conditions_no_card",
                                       "ui_app/tests/golden");
}

} // namespace violatedconditionswindowtest
