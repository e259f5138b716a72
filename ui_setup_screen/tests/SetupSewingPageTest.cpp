// The setup window's sewing settings page (card 3) on the booted machine in Setup, driven by
// touches and knob turns: what each button asks of the parameter owners, what the decks show,
// which buttons are highlighted, what the knobs change while each sub-card shows and what their
// stacks hold after it, the animations on the virtual clock, and ESC and OK.
//
// The machine's own owners answer most of the page's parameters: the sewing controller's set
// "SWC" (the speed limit 60..1200 at 1200, the tension offset -0.5..0.5 at 0, so its minus goes
// below 0; the securing programme, the securing at a thread cut and the tie-up switch) and the user
// interface's "UIISettings" (the presser foot at a stop, 0..2, and its levitation, -1..1 mm).
//
// The knobs, worked out before the run (96 ticks a turn): the speed limit's mapping sweeps its
// range of 1140 in 360 degrees, so -16 ticks are -190, a multiple of the step of 10; the
// offset's sweeps its range of 1 in 200 degrees, 1.8 a turn, so 8 ticks are 0.15, a multiple of
// 0.025; the levitation's mapping has no angle: 32 steps of 0.1 a turn, so 3 ticks are 0.1.
//
// golden/setup_sewing_page.txt is the page's tree as CWindowDump writes it, transcribed from the
// page's description (177 rows, three of them the sum model and the two show actions, which
// appear in the lines of the stop deck and its cards): the colours as RGB565 (silver 0xC618,
// the frames' grey (128, 128, 128) 0x8410, black 0x0000, blue 0x001F, (98, 98, 98) 0x630C,
// (255, 128, 128) 0xFC10, the dialog keys' grey 0xA534, and (128, 255, 255) and (0, 255, 255),
// which the colour setter shows as (160, 240, 245), 0xA79E); every picture keyed white 0xFFFF;
// the page is hidden when the dump is taken, so the plain style sheet has not restyled its
// classed widgets.
//
// The golden pictures were drawn on their first run and looked at: setup_sewing_card0 the speed
// limit box (gauge, bar at the maximum with "1200", minus, knob, plus, reset), the tension
// offset box (bar at half its width with "0.0", minus and plus active) and the silver tie-up
// switch, the bar with the
// page icon, previous (disabled), next, OK and ESC; setup_sewing_card1 the programme with no
// mode highlighted and no amount card, the switches off, the stop choice with needle up
// highlighted, and below the thread cut box on its on-the-spot card (the set's 2), the
// on-the-spot button active with the amount editor beside; setup_sewing_card1_cutter
// the same with the cutter highlighted and the framed needle-down and needle-up icons;
// setup_sewing_card2 the three big foot buttons (the first highlighted) and the levitation box
// with its scene, knob, "0.0 mm" in blue and reset; setup_sewing_foot_frame0..2 the first big
// button's three animation cards: the needle above the foot, the needle down, the foot still
// down.
#include "SetupWindowFixture.h"

#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFDerivedValueModels.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

namespace setupwindowtest::sewingpage
{

namespace
{

constexpr int Card = 3;

// The page's numbering counts the sum model and the two stop actions (38, 45, 49) as rows.
int tableRow(int numbered)
{
    return numbered - (numbered > 38) - (numbered > 45) - (numbered > 49);
}

// Rows of the page's numbering.
constexpr int SubDeck = 2;
constexpr int SpeedMinus = 5;
constexpr int SpeedPlus = 6;
constexpr int SpeedReset = 7;
constexpr int OffsetMinus = 14;
constexpr int OffsetPlus = 15;
constexpr int OffsetReset = 16;
constexpr int TieUp = 22;
constexpr int AmountDeck = 25;
constexpr int InLinePlus = 28;
constexpr int OnPositionMinus = 31;
constexpr int CutterSwitch = 35;
constexpr int RaisingSwitch = 36;
constexpr int StopDeck = 39;
constexpr int NeedleDown = 41;
constexpr int NeedleUp = 42;
constexpr int NoStop = 43;
constexpr int OnSpotMode = 52;
constexpr int InLineMode = 58;
constexpr int CutDeck = 68;
constexpr int CutInLineEditor = 70;
constexpr int CutInLineActive = 73;
constexpr int CutInLineFromOnSpot = 91;
constexpr int CutInLineFromOff = 106;
constexpr int FootChoices[] = {122, 133, 144};
constexpr int FirstAnimation = 123;
constexpr int LevitationAnimation = 156;
constexpr int KnobSign = 168;
constexpr int LevitationText = 169;
constexpr int Cancel = 173;
constexpr int Confirm = 174;
constexpr int Previous = 175;
constexpr int Next = 176;

using Requests = std::vector<std::string>;

} // namespace

class SetupPageSewing : public CSetupWindowTest
{
protected:
    // The machine's owners publish every parameter of the page.
    std::vector<SParameterRow> pageParameters() const override { return {}; }

    void SetUp() override
    {
        CSetupWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        m_stacksBefore = knobStacks();
    }

    UIF::CUIFWidget* at(int numbered) { return pageRow(Card, tableRow(numbered)); }
    void pressRow(int numbered)
    {
        press([&] { return at(numbered); });
    }
    int deckShows(int numbered)
    {
        return onWinGet<int>([&] { return shownIndex(deckAt(rowOf(numbered))); });
    }
    int subCard() { return deckShows(SubDeck); }
    bool highlighted(int numbered)
    {
        return onWinGet<bool>([&] { return at(numbered)->isHighlighted(); });
    }
    bool enabled(int numbered)
    {
        return onWinGet<bool>([&] { return at(numbered)->isEnabled(); });
    }
    bool visible(int numbered)
    {
        return onWinGet<bool>([&] { return at(numbered)->isVisible(); });
    }
    // The numbered rows of a list that are highlighted.
    std::vector<int> lit(std::initializer_list<int> rows)
    {
        std::vector<int> on;
        for (int numbered : rows)
            if (highlighted(numbered))
                on.push_back(numbered);
        return on;
    }
    // The page opened from the menu on the sub-card, by the dialog bar's next key.
    void openOn(int sub)
    {
        openPage(Card);
        while (subCard() > sub)
            pressRow(Previous);
        while (subCard() < sub)
            pressRow(Next);
        ASSERT_EQ(subCard(), sub);
    }

    // The items on the knobs' stacks, knob 1 then 2.
    std::pair<size_t, size_t> knobStacks()
    {
        std::pair<size_t, size_t> counts;
        onWin([&] {
            auto* map = window->getMIEMapAction();
            ASSERT_NE(map, nullptr);
            ASSERT_NE(map->findEncoder(1), nullptr);
            ASSERT_NE(map->findEncoder(2), nullptr);
            counts = {map->findEncoder(1)->getItemCount(), map->findEncoder(2)->getItemCount()};
        });
        return counts;
    }

    // The value 3, beyond the choices 0..2, published by the test's owner as another set could.
    void publishBeyondLimits(int id)
    {
        onPeer([&] { owner->own({id, SParameterRow::eInt, 3.0F, 0.0F, 3.0F}, true); });
        stepMs(50);
    }

    std::pair<size_t, size_t> m_stacksBefore;

private:
    int rowOf(int numbered) { return Layout::firstRow(Card) + tableRow(numbered) - 1; }
};

TEST_F(SetupPageSewing, TheTreeDumpsAsItsGolden)
{
    expectPageDump(Card, "setup_sewing_page");
}

// Each touch of sub-card 0 and what it asks: minus and plus step the speed limit by 10 and the
// offset by 0.025 and stop at the limits, reset asks for the default, the tie-up switch toggles.
TEST_F(SetupPageSewing, SubCardZeroStepsItsValuesWithinTheirLimitsResetsAndToggles)
{
    const int speed = PARI::SEW_SPEED_LIMIT;
    const int offset = PARI::SEW_THREAD_TENSION_OFFSET;
    const struct
    {
        const char* what;
        int id;
        float start;
        int button;
        float expected;
    } touches[] = {
        {"speed minus", speed, 1200, SpeedMinus, 1190},
        {"speed plus", speed, 1190, SpeedPlus, 1200},
        {"speed plus at the maximum", speed, 1200, SpeedPlus, 1200},
        {"speed minus at the minimum", speed, 60, SpeedMinus, 60},
        {"speed reset", speed, 500, SpeedReset, 1200},
        {"offset plus", offset, 0.0F, OffsetPlus, 0.025F},
        {"offset minus", offset, 0.0F, OffsetMinus, -0.025F},
        {"offset minus at the minimum", offset, -0.5F, OffsetMinus, -0.5F},
        {"offset plus at the maximum", offset, 0.5F, OffsetPlus, 0.5F},
        {"offset reset", offset, 0.25F, OffsetReset, 0.0F},
        {"tie-up on", PARI::TAV_TIE_UP_STITCHES_ENABLED, 0, TieUp, 1},
        {"tie-up off", PARI::TAV_TIE_UP_STITCHES_ENABLED, 1, TieUp, 0},
    };
    openOn(0);
    recordRequests();
    for (const auto& t : touches)
    {
        SCOPED_TRACE(t.what);
        publish(t.id, t.start);
        requests();
        pressRow(t.button);
        EXPECT_NEAR(value(t.id), t.expected, 1e-5F);
        for (const std::string& asked : requests())
            EXPECT_EQ(asked.rfind("change " + std::to_string(t.id) + " ", 0), 0u) << asked;
    }
    EXPECT_FALSE(highlighted(TieUp));
    publish(PARI::TAV_TIE_UP_STITCHES_ENABLED, 1);
    EXPECT_TRUE(highlighted(TieUp));
}

// Held, plus asks at the press and then every 8 ticks of the kit's 50 ms timer; at the maximum it
// asks for nothing beyond it.
TEST_F(SetupPageSewing, AHeldButtonRepeatsEvery8TicksAndStopsAtTheLimit)
{
    openOn(0);
    publish(PARI::SEW_SPEED_LIMIT, 100);
    recordRequests();
    // The press at 0 ms, the repeats within 350..400 ms and 400 ms later.
    hold([&] { return at(SpeedPlus); }, 1000);
    EXPECT_EQ(requests(), (Requests{"change 307 110", "change 307 120", "change 307 130"}));
    EXPECT_EQ(value(PARI::SEW_SPEED_LIMIT), 130);

    publish(PARI::SEW_SPEED_LIMIT, 1180);
    requests();
    hold([&] { return at(SpeedPlus); }, 2000);
    EXPECT_EQ(value(PARI::SEW_SPEED_LIMIT), 1200);
    for (const std::string& asked : requests())
        EXPECT_TRUE(asked == "change 307 1190" || asked == "change 307 1200") << asked;
}

// While sub-card 0 shows, knob 1 moves the speed limit and knob 2 the offset, each by multiples
// of its step; on sub-card 1 neither moves them, and the stacks are as before the page.
TEST_F(SetupPageSewing, TheKnobsChangeSubCardZerosValuesOnlyWhileItShows)
{
    openOn(0);
    EXPECT_EQ(knobStacks(), std::make_pair(m_stacksBefore.first + 1, m_stacksBefore.second + 1));
    publish(PARI::SEW_SPEED_LIMIT, 1200);
    publish(PARI::SEW_THREAD_TENSION_OFFSET, 0.0F);
    turnKnob(1, -16);
    EXPECT_EQ(value(PARI::SEW_SPEED_LIMIT), 1010);
    turnKnob(2, 8);
    EXPECT_NEAR(value(PARI::SEW_THREAD_TENSION_OFFSET), 0.15F, 1e-5F);

    pressRow(Next);
    EXPECT_EQ(subCard(), 1);
    EXPECT_EQ(knobStacks(), m_stacksBefore);
    turnKnob(1, -16);
    turnKnob(2, 8);
    EXPECT_EQ(value(PARI::SEW_SPEED_LIMIT), 1010);
    EXPECT_NEAR(value(PARI::SEW_THREAD_TENSION_OFFSET), 0.15F, 1e-5F);
}

// Previous is disabled on sub-card 0 and next on sub-card 2; the page keeps its sub-card while
// it is hidden.
TEST_F(SetupPageSewing, TheCardKeysStopAtTheEndsAndThePageKeepsItsSubCard)
{
    openPage(Card);
    EXPECT_EQ(subCard(), 0);
    EXPECT_FALSE(enabled(Previous));
    EXPECT_TRUE(enabled(Next));
    pressRow(Previous);
    EXPECT_EQ(subCard(), 0);
    pressRow(Next);
    pressRow(Next);
    EXPECT_EQ(subCard(), 2);
    EXPECT_TRUE(enabled(Previous));
    EXPECT_FALSE(enabled(Next));
    pressRow(Next);
    EXPECT_EQ(subCard(), 2);

    showPage(0);
    openPage(Card);
    EXPECT_EQ(subCard(), 2);
    EXPECT_EQ(knobStacks(), std::make_pair(m_stacksBefore.first + 1, m_stacksBefore.second + 1));
}

// The securing mode highlights its button and picks the amount card by user value (card 0 for 5,
// card 1 for 4), each card editing its own amount; any other mode highlights none and shows none.
TEST_F(SetupPageSewing, TheSecuringModeHighlightsItsButtonAndShowsItsAmountCard)
{
    openOn(1);
    const struct
    {
        float mode;
        std::vector<int> lit;
        int card;
    } modes[] = {{4, {OnSpotMode}, 1}, {5, {InLineMode}, 0}, {0, {}, -1}, {3, {}, -1}};
    for (const auto& m : modes)
    {
        SCOPED_TRACE(m.mode);
        publish(PARI::SEW_SECURING_STITCH_MODE, m.mode);
        EXPECT_EQ(lit({OnSpotMode, InLineMode}), m.lit);
        EXPECT_EQ(deckShows(AmountDeck), m.card);
    }

    recordRequests();
    pressRow(InLineMode);
    EXPECT_EQ(requests(), Requests{"change 58 5"});
    publish(PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT, 4);
    requests();
    pressRow(InLinePlus);
    EXPECT_EQ(requests(), Requests{"change 296 5"});
    pressRow(OnSpotMode);
    EXPECT_EQ(requests(), Requests{"change 58 4"});
    EXPECT_EQ(deckShows(AmountDeck), 1);
    publish(PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT, 4);
    requests();
    pressRow(OnSpotMode);
    EXPECT_EQ(requests(), Requests{"change 58 4"});
    pressRow(OnPositionMinus);
    EXPECT_EQ(requests(), Requests{"change 295 3"});
}

// With the stop needle down (0) or none (2), a switch after securing shows the forced stop card,
// which asks for the needle up (1); both switches show card 2, which asks again; the cutter
// switched off again shows the choice with needle up highlighted.
TEST_F(SetupPageSewing, AFunctionAfterSecuringForcesTheStopWithTheNeedleUp)
{
    const int stop = PARI::SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH;
    openOn(1);
    recordRequests();
    for (const float choice : {0.0F, 2.0F})
    {
        SCOPED_TRACE(choice);
        publish(PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE, 0);
        publish(PARI::SEW_PRESSER_FOOT_RAISING_AFTER_SECURING_ACTIVE, 0);
        publish(stop, choice);
        EXPECT_EQ(deckShows(StopDeck), 0);
        EXPECT_EQ(lit({NeedleDown, NeedleUp, NoStop}),
                  std::vector<int>{choice == 0.0F ? NeedleDown : NoStop});
        requests();

        pressRow(CutterSwitch);
        EXPECT_EQ(deckShows(StopDeck), 1);
        EXPECT_EQ(requests(), (Requests{"change 297 true", "change 299 1"}));
        EXPECT_EQ(value(stop), 1);
        EXPECT_TRUE(highlighted(CutterSwitch));

        pressRow(RaisingSwitch);
        EXPECT_EQ(deckShows(StopDeck), 2);
        EXPECT_EQ(requests(), (Requests{"change 298 true", "change 299 1"}));
        pressRow(RaisingSwitch);
        EXPECT_EQ(deckShows(StopDeck), 1);
        EXPECT_EQ(requests(), (Requests{"change 298 false", "change 299 1"}));

        pressRow(CutterSwitch);
        EXPECT_EQ(deckShows(StopDeck), 0);
        EXPECT_EQ(requests(), Requests{"change 297 false"});
        EXPECT_EQ(lit({NeedleDown, NeedleUp, NoStop}), std::vector<int>{NeedleUp});
    }
    pressRow(NeedleDown);
    EXPECT_EQ(requests(), Requests{"change 299 0"});
    pressRow(NoStop);
    EXPECT_EQ(requests(), Requests{"change 299 2"});
}

// From off, the in-line button shows the in-line card with its editor and a second touch on the
// now active button switches off again; from on the spot the in-line button switches directly;
// a mode beyond 0..2 shows no card.
TEST_F(SetupPageSewing, TheThreadCutBoxSwitchesBetweenOffInLineAndOnTheSpot)
{
    const int mode = PARI::SEW_SECURING_STITCH_MODE_ON_TC;
    openOn(1);
    recordRequests();
    publish(mode, 0);
    EXPECT_EQ(deckShows(CutDeck), 2);
    requests();
    pressRow(CutInLineFromOff);
    EXPECT_EQ(requests(), Requests{"change 398 1"});
    EXPECT_EQ(deckShows(CutDeck), 0);
    EXPECT_TRUE(visible(CutInLineEditor));
    pressRow(CutInLineActive);
    EXPECT_EQ(requests(), Requests{"change 398 0"});
    EXPECT_EQ(deckShows(CutDeck), 2);

    publish(mode, 2);
    EXPECT_EQ(deckShows(CutDeck), 1);
    requests();
    pressRow(CutInLineFromOnSpot);
    EXPECT_EQ(requests(), Requests{"change 398 1"});
    EXPECT_EQ(deckShows(CutDeck), 0);

    publishBeyondLimits(mode);
    EXPECT_EQ(value(mode), 3);
    EXPECT_EQ(deckShows(CutDeck), -1);
}

// Each big button asks for its value and only the button of the value is highlighted; the
// levitation shows to a tenth, a half away from zero; both knobs change it by tenths while
// sub-card 2 shows, and leaving pops knob 1 first, then knob 2.
TEST_F(SetupPageSewing, ThePresserFootChoicesAndTheLevitationFollowTheirParameters)
{
    const int foot = PARI::TAV_PRESSER_FOOT_POS_NEEDLE_DOWN;
    const int levitation = PARI::TAV_PFP_LEVITATION_OFFSET_MM;
    openOn(2);
    recordRequests();
    for (int choice = 2; choice >= 0; --choice)
    {
        SCOPED_TRACE(choice);
        pressRow(FootChoices[choice]);
        EXPECT_EQ(requests(), Requests{"change 432 " + std::to_string(choice)});
        EXPECT_EQ(lit({FootChoices[0], FootChoices[1], FootChoices[2]}),
                  std::vector<int>{FootChoices[choice]});
    }
    publishBeyondLimits(foot);
    EXPECT_EQ(lit({FootChoices[0], FootChoices[1], FootChoices[2]}), std::vector<int>{});

    auto text = [&] {
        std::string shown;
        onWin([&] {
            auto* model = dynamic_cast<UIF::CUIFNumericTextPresentationModel*>(
                at(LevitationText)->getModel());
            ASSERT_NE(model, nullptr);
            shown = model->getText();
        });
        return shown;
    };
    publish(levitation, 0.25F);
    EXPECT_EQ(text(), "0.3 mm");
    publish(levitation, -0.25F);
    EXPECT_EQ(text(), "-0.3 mm");

    publish(levitation, 0.0F);
    turnKnob(1, 3);
    EXPECT_NEAR(value(levitation), 0.1F, 1e-5F);
    turnKnob(2, 3);
    EXPECT_NEAR(value(levitation), 0.2F, 1e-5F);
    EXPECT_EQ(text(), "0.2 mm");

    // The knob sign's hide actions one by one: knob 1's mapping goes first.
    const std::pair<size_t, size_t> shown = knobStacks();
    EXPECT_EQ(shown, std::make_pair(m_stacksBefore.first + 1, m_stacksBefore.second + 1));
    std::vector<std::pair<size_t, size_t>> after;
    onWin([&] {
        UIF::CUIFWidget* sign = at(KnobSign);
        auto* map = window->getMIEMapAction();
        for (UIF::IUIFActionCB* action : sign->getHideActions())
        {
            action->execute(sign);
            after.emplace_back(map->findEncoder(1)->getItemCount(),
                               map->findEncoder(2)->getItemCount());
        }
        for (UIF::IUIFActionCB* action : sign->getShowActions())
            action->execute(sign);
    });
    EXPECT_EQ(after, (std::vector<std::pair<size_t, size_t>>{{shown.first - 1, shown.second},
                                                             {shown.first - 1, shown.second - 1}}));
    EXPECT_EQ(knobStacks(), shown);
    showPage(0);
    EXPECT_EQ(knobStacks(), m_stacksBefore);
}

// The animations advance a card every 16 ticks of the kit's 50 ms timer, loop, and start again
// at card 0 whenever they are shown again.
TEST_F(SetupPageSewing, TheAnimationsAdvanceEvery16TicksAndRestartWhenShownAgain)
{
    openOn(2);
    for (const int deck : {FirstAnimation, LevitationAnimation})
        EXPECT_EQ(deckShows(deck), 0) << deck;
    stepMs(700);
    EXPECT_EQ(deckShows(FirstAnimation), 0);
    stepMs(150);
    EXPECT_EQ(deckShows(FirstAnimation), 1);
    EXPECT_EQ(deckShows(LevitationAnimation), 1);
    stepMs(800);
    EXPECT_EQ(deckShows(FirstAnimation), 2);
    stepMs(800);
    EXPECT_EQ(deckShows(FirstAnimation), 0);
    stepMs(800);
    EXPECT_EQ(deckShows(FirstAnimation), 1);

    pressRow(Previous);
    pressRow(Next);
    for (const int deck : {FirstAnimation, LevitationAnimation})
        EXPECT_EQ(deckShows(deck), 0) << deck;
}

// ESC asks for one clearing of TEMP and OK for one save, each before the menu's show action.
TEST_F(SetupPageSewing, EscClearsTheTemporaryLayerAndOkSavesBeforeTheMenuShows)
{
    recordRequests();
    openPage(Card);
    EXPECT_EQ(requests(), Requests{"MsgEnterSetupMode 132"});
    pressRow(Cancel);
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(requests(), (Requests{"clear 2", "MsgEnterSetupMode 1"}));
    openPage(Card);
    requests();
    pressRow(Confirm);
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(requests(), (Requests{"save", "MsgEnterSetupMode 1"}));
}

TEST_F(SetupPageSewing, TheSubCardsDrawAsTheirGoldenPictures)
{
    publish(PARI::SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH, 1);
    openOn(0);
    expectScreen("setup_sewing_card0");
    pressRow(Next);
    expectScreen("setup_sewing_card1");
    pressRow(CutterSwitch);
    expectScreen("setup_sewing_card1_cutter");
    pressRow(CutterSwitch);
    pressRow(Next);
    // The first big button's three cards, each a little after its switch.
    expectRegion("setup_sewing_foot_frame0", 20, 21, 61, 61);
    expectScreen("setup_sewing_card2");
    stepMs(700);
    expectRegion("setup_sewing_foot_frame1", 20, 21, 61, 61);
    stepMs(700);
    expectRegion("setup_sewing_foot_frame2", 20, 21, 61, 61);
}

} // namespace setupwindowtest::sewingpage
