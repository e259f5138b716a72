// The function bar and the utility deck's segment and tapering cards on the booted machine: the
// bar's cards and favourite registrations following the mode, what its buttons show and do, the
// locked selection, the segment lists over patterns of 3 and 9 segments, and the tapering styles,
// the free editor and the escape buttons. The tree itself is in the main page's golden.
//
// Expected values, from the bar's and the cards' description: favourite numbers 9 balance, 10
// securing pattern (combination card), 11 end counter, 13 selection by number; pages 1 balance, 4
// security, 6 tension, 7 memory, 9 pressure. Tapering presets (position, angle, sum): style 1
// (0, 45, 45), 2 (-1, 45, 44), 3 (1, 45, 46), 4 (-1, 60, 59); forward 1 -> 2 -> 3 -> 4 -> free
// editor, back 4 -> 3 -> 2 -> 1, back from any other setting or the free editor -> style 4.
#include "SewingWindowFixture.h"

#include "platform/win/tests/WinFixedHostTime.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshot.h"
#include "ui_utilities/UICUtil/CUIFavoriteFunction.h"

#include <map>

namespace sewingwindowtest
{

using UICKR7::CWindowDump;

class SewingPageFunctionBar : public CSewingWindowTest
{
protected:
    std::vector<SParameterRow> pageParameters() const override { return functionBarParameters(); }
    // The clock reads 09:05 (the host's time the machine's clock starts from).
    WinFixedHostTime m_clock{2026, 12, 15, 9, 5};

    // Window thread.
    UIF::CUIFWidget* bar() { return child(pageRow(0, 2), 1); }
    UIF::CUIFWidget* utilityDeck() { return pageRow(0, 3); }
    // A button of the bar's card by its child order (see the build order).
    UIF::CUIFWidget* button(size_t card, size_t index) { return child(cardOf(bar(), card), index); }
    UIF::CUIFWidget* segmentList() { return child(cardOf(utilityDeck(), 1), 0); }
    UIF::CUIFWidget* taperingDeck() { return child(cardOf(utilityDeck(), 2), 1); }
    UIF::CUIFWidget* styleView() { return cardOf(taperingDeck(), 0); }
    UIF::CUIFWidget* freeEditor() { return cardOf(taperingDeck(), 1); }

    int selectionType()
    {
        return onWinGet<int>([&] { return control()->getPatternSelectionType(); });
    }
    // The favourite numbers registered, with whether the widget lies in the bar's card.
    std::multimap<int, size_t> registrations()
    {
        std::multimap<int, size_t> numbers;
        onWin([&] {
            UICUtil::CUIFavoriteFunction* service = UICUtil::CUIFavoriteFunction::getInstance();
            ASSERT_NE(service, nullptr);
            for (const auto& [number, widget] : service->getRegistrations())
                for (size_t card = 0; card < 2; ++card)
                    for (UIF::CUIFWidget* w : CWindowDump::widgets(cardOf(bar(), card)))
                        if (w == widget)
                            numbers.emplace(number, card);
        });
        return numbers;
    }
};

TEST_F(SewingPageFunctionBar, TheModeSwapsTheCardsAndTheirFavouriteRegistrations)
{
    EXPECT_EQ(shownOf([&] { return bar(); }), 0);
    EXPECT_EQ(registrations(), (std::multimap<int, size_t>{{9, 0}, {11, 0}, {13, 0}, {13, 0}}));
    publish(PARI::SEW_MODE_IS_COMBINATION, 1.0F);
    EXPECT_EQ(shownOf([&] { return bar(); }), 1);
    EXPECT_EQ(registrations(), (std::multimap<int, size_t>{{9, 1}, {10, 1}, {11, 1}, {13, 1}}));
    // The manual mode hides the selection by number inside its deck.
    publish(PARI::SEW_MODE_IS_COMBINATION, 0.0F);
    publish(PARI::SEW_MANUAL_IS_ACTIVE, 1.0F);
    EXPECT_EQ(registrations(), (std::multimap<int, size_t>{{9, 0}, {11, 0}, {13, 0}}));
}

TEST_F(SewingPageFunctionBar, EachOpeningButtonShowsItsPageOnBothCards)
{
    // (card, child) -> page.
    const std::tuple<size_t, size_t, int> buttons[] = {{0, 3, 1}, {0, 1, 4}, {0, 4, 6},
                                                       {0, 6, 9}, {1, 2, 1}, {1, 0, 4},
                                                       {1, 8, 6}, {1, 1, 7}, {1, 9, 9}};
    for (const auto& [card, index, page] : buttons)
    {
        publish(PARI::SEW_MODE_IS_COMBINATION, static_cast<float>(card));
        // Below the memory button's picture.
        pressAt([&, card = card, index = index] { return button(card, index); }, 16, 30);
        EXPECT_EQ(pageShown(), page) << card << "/" << index;
        showPage(0);
    }
}

TEST_F(SewingPageFunctionBar, SelectionByNumberTwiceReturnsToTheTypeBefore)
{
    setType(2);
    press([&] { return button(0, 0); });
    EXPECT_EQ(selectionType(), 4);
    onWin([&] { EXPECT_EQ(button(0, 0)->getVisualState(), 2); });
    press([&] { return button(0, 0); });
    EXPECT_EQ(selectionType(), 2);

    // With the manual mode on, the deck over the first button's place shows its empty field.
    publish(PARI::SEW_MANUAL_IS_ACTIVE, 1.0F);
    EXPECT_EQ(shownOf([&] { return button(0, 5); }), 1);
    publish(PARI::SEW_MANUAL_IS_ACTIVE, 0.0F);
    press([&] { return button(0, 5); });
    EXPECT_EQ(selectionType(), 4);
}

TEST_F(SewingPageFunctionBar, TheEndCounterWrapsOnAShortPressAndAHeldPressSetsTheDefault)
{
    // Beside the remainder field.
    publish(PARI::SEW_PATTERN_REPEAT_COUNT, 9.0F);
    pressAt([&] { return button(0, 2); }, 4, 28);
    EXPECT_EQ(value(PARI::SEW_PATTERN_REPEAT_COUNT), 0.0F);
    publish(PARI::SEW_PATTERN_REPEAT_COUNT, 3.0F);
    owner->takeRequests();
    hold([&] { return button(0, 2); }, 600, 4, 28);
    const auto requests = owner->takeRequests();
    EXPECT_EQ(requests,
              (std::vector<std::pair<int, float>>{{PARI::SEW_PATTERN_REPEAT_COUNT, 4.0F},
                                                  {PARI::SEW_PATTERN_REPEAT_COUNT, 1.0F}}));
    EXPECT_EQ(value(PARI::SEW_PATTERN_REPEAT_COUNT), 1.0F);
}

TEST_F(SewingPageFunctionBar, TheButtonsShowTheirSettings)
{
    // Tension in steps of 0.025 from the default 4.0; pressure below 0 lifts the foot; the
    // remainder shows while it is off its default.
    const std::tuple<int, float, size_t, int> cases[] = {
        {PARI::SEW_THREAD_TENSION, 4.01F, 4, 0},
        {PARI::SEW_THREAD_TENSION, 4.02F, 4, 2},
        {PARI::SEW_PRESSER_FOOT_PRESSURE, 0.7F, 6, 2},
        {PARI::SEW_PRESSER_FOOT_PRESSURE, -0.1F, 6, 3},
        {PARI::SEW_BALANCE_Y, 0.2F, 3, 2},
        {PARI::SEW_PATTERN_REPEAT_COUNT, 3.0F, 2, 2},
    };
    for (const auto& [id, v, index, state] : cases)
    {
        publish(id, v);
        onWin([&, index = index, state = state] {
            EXPECT_EQ(button(0, index)->getVisualState(), state) << index << " at " << v;
        });
    }
    onWin([&] { EXPECT_EQ(child(button(0, 2), 0)->getVisualState(), 0); });
    publish(PARI::SEW_PATTERN_REPEAT_REMAINDER, 2.0F);
    onWin([&] { EXPECT_EQ(child(button(0, 2), 0)->getVisualState(), 2); });
}

TEST_F(SewingPageFunctionBar, TheMemoryIconBlinksOnlyWhileTheCombinationIsModified)
{
    // Asked for as the mode button asks: the booted sewing controller owns the mode.
    request(PARI::SEW_MODE_IS_COMBINATION, 1.0F);
    auto memory = [&] { return child(button(1, 1), 0); };
    auto blink = [&] { return child(cardOf(memory(), 1), 0); };
    EXPECT_EQ(shownOf(memory), 0);
    onWin([&] { control()->setCombiModified(true); });
    stepMs(50);
    EXPECT_EQ(shownOf(memory), 1);
    EXPECT_EQ(shownOf(blink), 0);
    stepMs(1100);
    EXPECT_EQ(shownOf(blink), 1);
    stepMs(1100);
    EXPECT_EQ(shownOf(blink), 0);
    stepMs(1100);
    EXPECT_EQ(shownOf(blink), 1);
    onWin([&] { control()->setCombiModified(false); });
    stepMs(50);
    EXPECT_EQ(shownOf(memory), 0);
    // Shown again, the blink starts with the memory picture.
    onWin([&] { control()->setCombiModified(true); });
    stepMs(50);
    EXPECT_EQ(shownOf(blink), 0);
}

TEST_F(SewingPageFunctionBar, TheSecuringDeckShowsThePlainPictureAtTheStart)
{
    publish(PARI::SEW_INSERT_SECURING_STITCHES, 1.0F);
    // The shown securing button: highlighted, with the picture of the end only within the
    // pattern.
    auto securing = [&](bool atStart) {
        onWin([&] {
            UIF::CUIFWidget* deck = button(0, 9);
            ASSERT_EQ(window->getModelPositionAtCombiBegin()->isHighlighted(), atStart);
            ASSERT_EQ(shown(deck), atStart ? 1 : 0);
            UIF::CUIFWidget* shownButton = child(cardOf(deck, atStart ? 1 : 0), 0);
            EXPECT_EQ(shownButton->getVisualState(), 2);
            const std::string dump = CWindowDump::dump(shownButton);
            EXPECT_EQ(dump.find("SECURINGATENDFUNCTION") != std::string::npos, !atStart) << dump;
        });
    };
    // Booted at the start of the pattern; the second segment lies within it.
    securing(true);
    publish(PARI::SEW_ELEMENT_SEGMENT_INDEX, 1.0F);
    securing(false);
    publish(PARI::SEW_ELEMENT_SEGMENT_INDEX, 0.0F);
    securing(true);
}

TEST_F(SewingPageFunctionBar, TheSecuringPatternButtonEntersItsIconsOnceAndKeepsOthers)
{
    auto& icons = UICSew::CUICSewStitchSnapshot::getPatternTypeIcons();
    onWin([&] {
        icons.clear();
        icons.setIcon(35, UICKR7::CUIWinSewingBitmaps::findFactory("STORE")());
    });
    UIF::IUIFBitmapProvider* kept =
        onWinGet<UIF::IUIFBitmapProvider*>([&] { return icons.findIcon(35); });
    publish(PARI::SEW_MODE_IS_COMBINATION, 1.0F);
    UIF::IUIFBitmapProvider* entered =
        onWinGet<UIF::IUIFBitmapProvider*>([&] { return icons.findIcon(31); });
    ASSERT_NE(entered, nullptr);
    EXPECT_EQ(onWinGet<UIF::IUIFBitmapProvider*>([&] { return icons.findIcon(35); }), kept);
    publish(PARI::SEW_MODE_IS_COMBINATION, 0.0F);
    publish(PARI::SEW_MODE_IS_COMBINATION, 1.0F);
    EXPECT_EQ(onWinGet<UIF::IUIFBitmapProvider*>([&] { return icons.findIcon(31); }), entered);
    onWin([&] { icons.clear(); });
}

TEST_F(SewingPageFunctionBar, ALockedSelectionDisablesOnlyTheButtonsThatChangeThePattern)
{
    publish(PARI::SEW_MODE_IS_COMBINATION, 1.0F);
    setType(5);
    ASSERT_EQ(selectionType(), 5);
    // Combination card: security, memory, selection by number, end counter, securing pattern,
    // feed dog off; balance, clock, tension and pressure on.
    onWin([&] {
        for (size_t index : {0u, 1u, 3u, 4u, 5u})
            EXPECT_FALSE(button(1, index)->isEnabled()) << index;
        EXPECT_FALSE(child(cardOf(button(1, 7), 1), 0)->isEnabled());
        for (size_t index : {2u, 6u, 8u, 9u})
            EXPECT_TRUE(button(1, index)->isEnabled()) << index;
        EXPECT_EQ(button(1, 4)->getVisualState(), 1);
    });
    owner->takeRequests();
    pressAt([&] { return button(1, 4); }, 4, 28);
    press([&] { return child(cardOf(button(1, 7), 1), 0); });
    EXPECT_TRUE(owner->takeRequests().empty());
    press([&] { return button(1, 8); });
    EXPECT_EQ(pageShown(), 6);
}

TEST_F(SewingPageFunctionBar, TheFeedDogButtonsRaiseAndLower)
{
    EXPECT_EQ(shownOf([&] { return button(0, 8); }), 1);
    press([&] { return child(cardOf(button(0, 8), 1), 0); });
    EXPECT_EQ(value(PARI::TAV_FEED_DOG_IS_UP), 0.0F);
    EXPECT_EQ(shownOf([&] { return button(0, 8); }), 0);
    press([&] { return child(cardOf(button(0, 8), 0), 0); });
    EXPECT_EQ(value(PARI::TAV_FEED_DOG_IS_UP), 1.0F);
}

// ---- the segment cards

TEST_F(SewingPageFunctionBar, TheManualSegmentListShowsTheSegmentsOfThePattern)
{
    publish(PARI::SEW_MANUAL_IS_ACTIVE, 1.0F);
    ASSERT_EQ(shownOf([&] { return utilityDeck(); }), 1);
    // Each cell as the index of its segment ("-" hidden), "*" on the current segment.
    // The manual list, or the tapering card's column.
    auto cells = [&](bool column = false) {
        return onWinGet<std::string>([&] {
            std::string text;
            auto* list = dynamic_cast<UIF::CUIFList*>(column ? child(cardOf(utilityDeck(), 2), 0)
                                                             : segmentList());
            int k = 0;
            for (UIF::CUIFWidget* cell : CWindowDump::children(list))
            {
                text += cell->isVisible() ? std::to_string(list->getFirstValue() + k) : "-";
                text += cell->isVisible() && cell->isHighlighted() ? "* " : " ";
                ++k;
            }
            return text;
        });
    };
    onWin([&] { showPatternOfSegments(window, 3); });
    stepMs(50);
    EXPECT_EQ(cells(), "0* 1 2 - - - - ");
    onWin([&] { showPatternOfSegments(window, 9); });
    publish(PARI::SEW_ELEMENT_SEGMENT_INDEX, 7.0F);
    EXPECT_EQ(cells(), "4 5 6 7* 8 - - ");

    owner->takeRequests();
    press([&] { return child(segmentList(), 1); });
    EXPECT_EQ(owner->takeRequests(),
              (std::vector<std::pair<int, float>>{{PARI::SEW_ELEMENT_SEGMENT_INDEX, 5.0F}}));
    EXPECT_EQ(cells(), "4 5* 6 7 8 - - ");

    // Locked: drawn disabled, no touch.
    setType(5);
    onWin([&] { EXPECT_EQ(child(segmentList(), 0)->getVisualState(), 1); });
    press([&] { return child(segmentList(), 0); });
    EXPECT_TRUE(owner->takeRequests().empty());
    setType(1);

    // Escape leaves the manual mode.
    press([&] { return child(cardOf(utilityDeck(), 1), 1); });
    EXPECT_EQ(value(PARI::SEW_MANUAL_IS_ACTIVE), 0.0F);
    EXPECT_EQ(shownOf([&] { return utilityDeck(); }), 0);

    // The tapering column pages by 3: segment 7 in its third cell.
    publish(PARI::SEW_TAPERING_IS_ACTIVE, 1.0F);
    publish(PARI::SEW_ELEMENT_SEGMENT_INDEX, 7.0F);
    EXPECT_EQ(cells(true), "6 7* 8 ");
}

TEST_F(SewingPageFunctionBar, TheTaperingStylesStepThroughThePresets)
{
    publish(PARI::SEW_TAPERING_IS_ACTIVE, 1.0F);
    ASSERT_EQ(shownOf([&] { return utilityDeck(); }), 2);
    auto pictureCard = [&] { return shownOf([&] { return child(styleView(), 0); }); };
    auto navCard = [&] { return shownOf([&] { return child(styleView(), 2); }); };
    auto pair = [&] {
        return std::make_pair(value(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION),
                              value(PARI::SEW_PATTERN_TAPERING_ANGLE));
    };
    // (position, angle) -> picture card (-1 none), navigation card (0 any other, 1..4 style).
    struct SCase
    {
        float position, angle;
        int picture, navigation;
    };
    const SCase cases[] = {{0, 45, 0, 1},  {-1, 45, 1, 2}, {1, 45, 2, 3},    {-1, 60, 3, 4},
                           {0, 50, -1, 0}, {1, 58, 3, 4},  {0.1F, 45, -1, 0}};
    for (const SCase& c : cases)
    {
        publish(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, c.position);
        publish(PARI::SEW_PATTERN_TAPERING_ANGLE, c.angle);
        EXPECT_EQ(pictureCard(), c.picture) << c.position << ", " << c.angle;
        EXPECT_EQ(navCard(), c.navigation) << c.position << ", " << c.angle;
    }

    // Forward from style 1 .. 3, back from 4 .. 2.
    auto navButton = [&](int card, size_t index) {
        press(
            [&] { return child(cardOf(child(styleView(), 2), static_cast<size_t>(card)), index); });
    };
    publish(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, 0.0F);
    publish(PARI::SEW_PATTERN_TAPERING_ANGLE, 45.0F);
    navButton(1, 0);
    EXPECT_EQ(pair(), std::make_pair(-1.0F, 45.0F));
    navButton(2, 1);
    EXPECT_EQ(pair(), std::make_pair(1.0F, 45.0F));
    navButton(3, 1);
    EXPECT_EQ(pair(), std::make_pair(-1.0F, 60.0F));
    navButton(4, 0);
    EXPECT_EQ(pair(), std::make_pair(1.0F, 45.0F));
    navButton(3, 0);
    EXPECT_EQ(pair(), std::make_pair(-1.0F, 45.0F));
    navButton(2, 0);
    EXPECT_EQ(pair(), std::make_pair(0.0F, 45.0F));
    // Back from a setting that is no preset: style 4.
    publish(PARI::SEW_PATTERN_TAPERING_ANGLE, 50.0F);
    navButton(0, 0);
    EXPECT_EQ(pair(), std::make_pair(-1.0F, 60.0F));
    EXPECT_EQ(pictureCard(), 3);

    // Forward from style 4: the free editor, nothing set; its back sets style 4 again.
    owner->takeRequests();
    navButton(4, 1);
    EXPECT_EQ(shownOf([&] { return taperingDeck(); }), 1);
    EXPECT_TRUE(owner->takeRequests().empty());
    publish(PARI::SEW_PATTERN_TAPERING_ANGLE, 40.0F);
    press([&] { return child(freeEditor(), 0); });
    EXPECT_EQ(pair(), std::make_pair(-1.0F, 60.0F));
    EXPECT_EQ(shownOf([&] { return taperingDeck(); }), 0);
}

TEST_F(SewingPageFunctionBar, TheFreeEditorStepsRepeatWhileHeldWithinTheLimits)
{
    publish(PARI::SEW_TAPERING_IS_ACTIVE, 1.0F);
    onWin([&] {
        UIF::CUIFValueModel* deck =
            dynamic_cast<UIF::CUIFCardDeck*>(taperingDeck())->getValueModel();
        deck->setValue(deck->getMinimum() + 1.0F);
    });
    stepMs(50);
    // The position value button resets only while off its default.
    onWin([&] { EXPECT_FALSE(child(freeEditor(), 7)->isEnabled()); });
    press([&] { return child(freeEditor(), 3); });
    EXPECT_NEAR(value(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION), 0.1F, 1e-5);
    press([&] { return child(freeEditor(), 7); });
    EXPECT_EQ(value(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION), 0.0F);
    // Held: the click repeats; the angle stops at its maximum 60 and minimum 30.
    hold([&] { return child(freeEditor(), 5); }, 6000);
    EXPECT_EQ(value(PARI::SEW_PATTERN_TAPERING_ANGLE), 60.0F);
    hold([&] { return child(freeEditor(), 4); }, 6000);
    EXPECT_EQ(value(PARI::SEW_PATTERN_TAPERING_ANGLE), 30.0F);
    hold([&] { return child(freeEditor(), 2); }, 6000);
    EXPECT_EQ(value(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION), -1.0F);
}

TEST_F(SewingPageFunctionBar, TheTaperingEscapeShowsTheSelectionUntilAParameterChanges)
{
    publish(PARI::SEW_TAPERING_IS_ACTIVE, 1.0F);
    ASSERT_EQ(shownOf([&] { return utilityDeck(); }), 2);
    press([&] { return child(styleView(), 1); });
    EXPECT_EQ(shownOf([&] { return utilityDeck(); }), 0);
    EXPECT_EQ(value(PARI::SEW_TAPERING_IS_ACTIVE), 1.0F);
    // Both on: tapering wins.
    publish(PARI::SEW_MANUAL_IS_ACTIVE, 1.0F);
    EXPECT_EQ(shownOf([&] { return utilityDeck(); }), 2);
    publish(PARI::SEW_TAPERING_IS_ACTIVE, 0.0F);
    EXPECT_EQ(shownOf([&] { return utilityDeck(); }), 1);
}

// ---- pictures, drawn on the first run and checked by eye against the description

// The bar's region (142, 164, 178 x 70): the single-pattern card plain (balance, tension 4.0 with
// its value and bar, pressure 0.5, feed dog up with the lower button, the end counter "1" with no
// remainder, security, selection by number, the securing button, the clock "09:05"); then
// highlighted (tension 5, pressure lifted, balance, end counter 3 with the remainder "/2", feed
// dog down on the cyan raise button); then the combination card with its memory button in both
// frames of the blink. Drawn again when the tension key's picture became the thread between two
// discs (rows 13 to 17, under the value) and the pressure key's the foot with one arrow at its
// left (under "50"): only those two keys changed.
TEST_F(SewingPageFunctionBar, TheBarDrawsAsItsGoldenPictures)
{
    auto region = [&](const std::string& name) { expectRegion(name, 142, 164, 178, 70); };
    EXPECT_EQ(onWinGet<std::string>([&] {
                  return std::string(button(0, 7)->getModel()->getTextProvider()->getText());
              }),
              "09:05");
    region("sewing_bar_plain");
    publish(PARI::SEW_THREAD_TENSION, 5.0F);
    publish(PARI::SEW_PRESSER_FOOT_PRESSURE, -0.5F);
    publish(PARI::SEW_BALANCE_X, 0.3F);
    publish(PARI::SEW_PATTERN_REPEAT_COUNT, 3.0F);
    publish(PARI::SEW_PATTERN_REPEAT_REMAINDER, 2.0F);
    publish(PARI::TAV_FEED_DOG_IS_UP, 0.0F);
    region("sewing_bar_highlighted");
    publish(PARI::SEW_MODE_IS_COMBINATION, 1.0F);
    onWin([&] { control()->setCombiModified(true); });
    region("sewing_bar_combination_memory");
    stepMs(1000);
    region("sewing_bar_combination_store");
    onWin([&] { control()->setCombiModified(false); });
}

// The utility deck's region (142, 0, 178 x 162): the manual segment card over a pattern of 3
// segments (cells "1" to "3", the first highlighted, the escape button), the tapering card at
// style 1 (the column, the style 1 picture, no back, forward, escape), at a setting that is no
// preset (no picture, back and forward), and the free editor (minus and plus, the angle picture,
// the position value at the bottom of its button and the angle at the top).
TEST_F(SewingPageFunctionBar, TheSegmentCardsDrawAsTheirGoldenPictures)
{
    auto region = [&](const std::string& name) { expectRegion(name, 142, 0, 178, 162); };
    onWin([&] { showPatternOfSegments(window, 3); });
    publish(PARI::SEW_MANUAL_IS_ACTIVE, 1.0F);
    region("sewing_segments_manual");
    publish(PARI::SEW_TAPERING_IS_ACTIVE, 1.0F);
    region("sewing_tapering_style1");
    publish(PARI::SEW_PATTERN_TAPERING_ANGLE, 50.0F);
    region("sewing_tapering_no_preset");
    press([&] { return child(cardOf(child(styleView(), 2), 0), 1); });
    region("sewing_tapering_free_editor");
}

} // namespace sewingwindowtest
