// The stitch view of the main page on the booted machine: which view and which function card
// show, the length-control mode strip, the blinking indicators, the combination cursor and list,
// the locked selection, the width and length scales with the knobs, the pattern function buttons
// and the presser-foot indicator. The tree itself is in the main page's golden.
//
// Expected values, from the stitch view's description:
// - the pattern area deck: card 1 in combination mode; else the length-control deck's card 1
//   while SEW_LENGTH_CONTROL_MODE is defined, else card 0; the function button deck alike;
// - the mode strip's cards by user value: 4, 1, 5, 3, 2, 6, 7 (mode 1 is card 1, mode 4 card 0);
// - blinks in 50 ms screen ticks: bobbin 15, quick reverse 13, foot 16, feed dog 13;
// - width text: n = SEW_SCALE_X x machine range x 100 cut to a whole number, + 5 when its last
//   digit is 5 or more, printed as the smaller of n / 100 and the width class with one decimal:
//   3.47 mm -> 347 (or 346 after the float product) -> 351/352 -> "3.5"; 3.43 -> "3.4";
// - length text: m = SEW_SCALE_Y x 5 x 1000 cut, + 25, cut to a multiple of 50, m / 1000 with two
//   decimals: 2.52 -> 2545 -> 2500 -> "2.50"; 2.53 -> 2555 -> 2550 -> "2.55";
// - knobs: width button pushes encoder 1 (SEW_SCALE_X), length button encoder 2 (SEW_SCALE_Y);
// - pages: pattern area 5, combination overview 2, presser-foot indicator 14, subdivider 0.
#include "SewingWindowFixture.h"

#include "platform/win/tests/WinFixedHostTime.h"
#include "runtime/MSBI/CMsgSewRewindToStart.h"
#include "ui_framework/UIF/CUIFBarGraph.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUICSewModelStitchWidth.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshot.h"
#include "ui_utilities/UICUtil/CUIFavoriteFunction.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

#include <map>

namespace sewingwindowtest
{

using UICKR7::CWindowDump;

class SewingPageStitchView : public CSewingStitchViewTest
{
protected:
    // The clock of the function bar reads 09:05 in the pictures.
    WinFixedHostTime m_clock{2026, 12, 15, 9, 5};

    // Window thread.
    static std::string textOf(UIF::CUIFWidget* widget)
    {
        UIF::IUIFTextProvider* text = widget->getModel()->getTextProvider();
        return text != nullptr && text->getText() != nullptr ? text->getText() : "";
    }

    // The stitch view's children in build order.
    enum EChild : size_t
    {
        eLengthScale,
        eWidthScales,
        eFunctions,
        ePatternArea,
        eWidthButton,
        eLengthButton,
        eIndicator,
        eNeedlePosition,
    };
    UIF::CUIFWidget* view(EChild which) { return child(child(pageRow(0, 1), 1), which); }
    UIF::CUIFWidget* featureDeck() { return child(cardOf(view(ePatternArea), 0), 0); }
    UIF::CUIFWidget* singleArea() { return child(cardOf(featureDeck(), 0), 0); }
    UIF::CUIFWidget* modeStrip() { return child(cardOf(featureDeck(), 1), 0); }
    UIF::CUIFWidget* lengthArea() { return child(cardOf(featureDeck(), 1), 1); }
    // The combination view: 0 list, 1 overview, 2 delete, 3 cursor up, 4 cursor down.
    UIF::CUIFWidget* combinationView(size_t index)
    {
        return child(cardOf(child(cardOf(view(ePatternArea), 1), 0), 0), index);
    }
    UIF::CUIFWidget* functionFeatureDeck() { return child(cardOf(view(eFunctions), 0), 0); }
    // Plain card: 0 elongation, 1 and 2 mirrors, 3 long stitch, 4 counter, 5 begin, 6 family.
    UIF::CUIFWidget* plain(size_t index) { return child(cardOf(functionFeatureDeck(), 0), index); }
    // Length card: 0 measurement, 1 recording, 2 long stitch, 3 counter, 4 begin, 5 millimetre
    // counter, 6 cutting space width, 7 tapering, 8 darning, 9 manual buttonhole deck.
    UIF::CUIFWidget* length(size_t index) { return child(cardOf(functionFeatureDeck(), 1), index); }
    // Combination card: 0 elongation, 1 and 2 mirrors, 3 long stitch, 4 subdivider, 5 begin,
    // 6 family.
    UIF::CUIFWidget* combi(size_t index)
    {
        return child(cardOf(child(cardOf(view(eFunctions), 1), 0), 0), index);
    }

    bool enabled(const std::function<UIF::CUIFWidget*()>& widget)
    {
        return onWinGet<bool>([&] { return widget()->isEnabled(); });
    }
    int stateOf(const std::function<UIF::CUIFWidget*()>& widget)
    {
        return onWinGet<int>([&] { return widget()->getVisualState(); });
    }
    // The depth of an encoder's mapping stack.
    size_t knobDepth(int16_t code)
    {
        return onWinGet<size_t>([&] {
            auto* encoder = window->getMIEMapAction()->findEncoder(code);
            return encoder != nullptr ? static_cast<size_t>(encoder->getItemCount()) : size_t{0};
        });
    }
    // The favourite numbers registered by widgets of the stitch view.
    std::multiset<int> favourites()
    {
        std::multiset<int> numbers;
        onWin([&] {
            UICUtil::CUIFavoriteFunction* service = UICUtil::CUIFavoriteFunction::getInstance();
            ASSERT_NE(service, nullptr);
            const std::vector<UIF::CUIFWidget*> mine =
                CWindowDump::widgets(child(pageRow(0, 1), 1));
            for (const auto& [number, widget] : service->getRegistrations())
                if (std::find(mine.begin(), mine.end(), widget) != mine.end())
                    numbers.insert(number);
        });
        return numbers;
    }
};

TEST_F(SewingPageStitchView, TheViewsFollowTheModeAndTheLengthControlFeature)
{
    auto area = [&] { return view(ePatternArea); };
    auto functions = [&] { return view(eFunctions); };
    auto feature = [&] { return featureDeck(); };
    auto functionFeature = [&] { return functionFeatureDeck(); };
    EXPECT_EQ(shownOf(area), 0);
    EXPECT_EQ(shownOf(feature), 0);
    EXPECT_EQ(shownOf(functions), 0);
    EXPECT_EQ(shownOf(functionFeature), 0);

    selectButtonhole();
    EXPECT_EQ(shownOf(area), 0);
    EXPECT_EQ(shownOf(feature), 1);
    EXPECT_EQ(shownOf(functionFeature), 1);

    publishWhole(boolParameter(PARI::SEW_MODE_IS_COMBINATION, true));
    EXPECT_EQ(shownOf(area), 1);
    EXPECT_EQ(shownOf(functions), 1);
    publishWhole(boolParameter(PARI::SEW_MODE_IS_COMBINATION, false));
    EXPECT_EQ(shownOf(area), 0);
    EXPECT_EQ(shownOf(feature), 1);
}

TEST_F(SewingPageStitchView, TheModeStripShowsTheModeAndNothingAtZero)
{
    selectButtonhole();
    auto strip = [&] { return modeStrip(); };
    EXPECT_EQ(shownOf(strip), -1);
    // Mode -> card (the cards' user values 4, 1, 5, 3, 2, 6, 7).
    const std::pair<int32_t, int> modes[] = {{1, 1}, {2, 4}, {3, 3}, {4, 0},
                                             {5, 2}, {6, 5}, {7, 6}};
    for (const auto& [mode, card] : modes)
    {
        publishWhole(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, mode, 0, 7, 0));
        EXPECT_EQ(shownOf(strip), card) << mode;
    }
    publishWhole(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 0, 0, 7, 0));
    EXPECT_EQ(shownOf(strip), -1);
}

TEST_F(SewingPageStitchView, TheQuickReverseAndBobbinSignsBlinkWhileTheyApply)
{
    auto quick = [&] { return child(singleArea(), 6); };
    auto quickBlink = [&] { return child(cardOf(quick(), 0), 0); };
    auto bobbin = [&] { return child(singleArea(), 4); };
    auto bobbinBlink = [&] { return child(cardOf(bobbin(), 1), 0); };
    EXPECT_EQ(shownOf(quick), 1);
    EXPECT_EQ(shownOf(bobbin), 0);

    publishWhole(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
    EXPECT_EQ(shownOf(quick), 0);
    EXPECT_EQ(shownOf(quickBlink), 0);
    stepMs(650);
    EXPECT_EQ(shownOf(quickBlink), 1);
    stepMs(650);
    EXPECT_EQ(shownOf(quickBlink), 0);

    // With the lower-thread monitor on, at most 25 % the level blinks every 15 ticks, first blank.
    ASSERT_NO_FATAL_FAILURE(switchLowerThreadMonitorOn());
    setBobbinLevel(20);
    EXPECT_EQ(shownOf(bobbin), 1);
    EXPECT_EQ(shownOf(bobbinBlink), 0);
    stepMs(750);
    EXPECT_EQ(shownOf(bobbinBlink), 1);
    onWin([&] { EXPECT_EQ(textOf(child(bobbinBlink(), 1)), "20"); });
    setBobbinLevel(5);
    onWin([&] {
        EXPECT_EQ(textOf(child(bobbinBlink(), 1)), "<8");
        EXPECT_EQ(child(bobbinBlink(), 1)->getVisualState(), 3);
    });
    setBobbinLevel(80);
    EXPECT_EQ(shownOf(bobbin), 0);
}

// The small signs of both pattern views: the sideways-motion and permanent-reverse icons show
// (card 1) while their parameter is on, the threadless sign only while threadless stitching is
// on (highlighted, state 2, PUNCHING_MODE), the recommended foot as its name without the
// trailing "N".
TEST_F(SewingPageStitchView, TheSmallSignsFollowTheirParameters)
{
    publishWhole(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 1, 0, 7, 0));
    struct SIconDeck
    {
        const char* name;
        bool lengthView;
        size_t index;
        int parameter;
    };
    const SIconDeck decks[] = {
        {"sideways motion", false, 1, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION},
        {"permanent reverse", false, 3, PARI::SEW_PERMANENT_REVERSE_Y},
        {"permanent reverse (length view)", true, 4, PARI::SEW_PERMANENT_REVERSE_Y},
    };
    for (const SIconDeck& d : decks)
    {
        auto deck = [&] { return child(d.lengthView ? lengthArea() : singleArea(), d.index); };
        for (bool on : {true, false, true})
        {
            publishWhole(boolParameter(d.parameter, on));
            EXPECT_EQ(shownOf(deck), on ? 1 : 0) << d.name << " " << on;
        }
        publishWhole(boolParameter(d.parameter, false));
    }

    auto threadless = [&] { return child(singleArea(), 8); };
    publishWhole(boolParameter(PARI::TAV_THREADLESS_STITCHING, true));
    EXPECT_EQ(stateOf(threadless), 2);
    publishWhole(boolParameter(PARI::TAV_THREADLESS_STITCHING, false));
    EXPECT_EQ(stateOf(threadless), 0);

    struct SFoot
    {
        const char* recommended;
        const char* shown;
    };
    for (const SFoot& f : {SFoot{"1CN", "1C"}, SFoot{"3A", "3A"}, SFoot{"20N", "20"}})
    {
        publishWhole(textParameter(PARI::TAV_PRESSER_FOOT_RECOMMENDATION, f.recommended));
        for (bool lengthView : {false, true})
            onWin([&] {
                EXPECT_EQ(
                    textOf(child(lengthView ? lengthArea() : singleArea(), lengthView ? 6 : 7)),
                    f.shown)
                    << f.recommended << (lengthView ? " (length view)" : "");
            });
    }
}

TEST_F(SewingPageStitchView, TheCombinationCursorRunsWithoutWrapAndTheListFollows)
{
    publishWhole(boolParameter(PARI::SEW_MODE_IS_COMBINATION, true));
    showCombination(1);
    auto up = [&] { return combinationView(3); };
    auto down = [&] { return combinationView(4); };
    auto cursor = [&] {
        return onWinGet<float>([&] {
            return window->getStitchSnapshotCombination()->getPatternPositionModel()->getValue();
        });
    };
    onWin([&] {
        auto* position = window->getStitchSnapshotCombination()->getPatternPositionModel();
        EXPECT_EQ(position->getMinimum(), -1.0F);
        EXPECT_EQ(position->getMaximum(), 0.0F);
    });
    EXPECT_EQ(cursor(), 0.0F);
    EXPECT_TRUE(enabled(up));
    EXPECT_FALSE(enabled(down));
    press(up);
    EXPECT_EQ(cursor(), -1.0F);
    EXPECT_FALSE(enabled(up));
    EXPECT_TRUE(enabled(down));
    press(up);
    EXPECT_EQ(cursor(), -1.0F);
    press(down);
    EXPECT_EQ(cursor(), 0.0F);

    // Six patterns in four cells: the cursor at the last scrolls the list to it.
    showCombination(6);
    auto list = [&] { return dynamic_cast<UIF::CUIFList*>(combinationView(0)); };
    EXPECT_EQ(onWinGet<int>([&] { return list()->getFirstValue(); }), 0);
    for (int step = 0; step < 5; ++step)
        press(down);
    EXPECT_EQ(cursor(), 5.0F);
    EXPECT_FALSE(enabled(down));
    EXPECT_EQ(onWinGet<int>([&] { return list()->getFirstValue(); }), 2);
    // The current pattern's cell is highlighted.
    EXPECT_EQ(stateOf([&] { return child(list(), 3); }), 2);
}

TEST_F(SewingPageStitchView, ALockedSelectionDisablesOnlyWhatChangesThePattern)
{
    selectButtonhole();
    publishWhole(boolParameter(PARI::SEW_MODE_IS_COMBINATION, true));
    showCombination(3);
    setType(5);
    ASSERT_EQ(onWinGet<int>([&] { return control()->getPatternSelectionType(); }), 5);
    onWin([&] {
        for (size_t index = 0; index < 4; ++index)
            EXPECT_FALSE(child(combinationView(0), index)->isEnabled()) << "cell " << index;
        for (size_t index = 1; index <= 4; ++index)
            EXPECT_FALSE(combinationView(index)->isEnabled()) << "button " << index;
        for (size_t index = 0; index <= 6; ++index)
            EXPECT_FALSE(combi(index)->isEnabled()) << "combination card " << index;
        // The pattern areas, the length card's counter and cutting space width stay usable.
        EXPECT_TRUE(singleArea()->isEnabled());
        EXPECT_TRUE(lengthArea()->isEnabled());
        EXPECT_TRUE(length(3)->isEnabled());
        EXPECT_TRUE(length(6)->isEnabled());
        for (size_t index : {0u, 1u, 2u, 4u, 5u, 7u, 8u})
            EXPECT_FALSE(length(index)->isEnabled()) << "length card " << index;
        EXPECT_FALSE(child(cardOf(length(9), 0), 0)->isEnabled());
        for (size_t index = 0; index <= 6; ++index)
            EXPECT_FALSE(plain(index)->isEnabled()) << "plain card " << index;
    });
}

// Width class, SEW_SCALE_X, and what the width scale shows.
TEST_F(SewingPageStitchView, TheWidthAndLengthReadAsTheirScalesShow)
{
    auto widthText = [&] {
        return onWinGet<std::string>(
            [&] { return textOf(child(cardOf(child(view(eWidthButton), 0), 1), 2)); });
    };
    auto lengthText = [&] {
        return onWinGet<std::string>(
            [&] { return textOf(child(child(view(eLengthButton), 0), 2)); });
    };
    auto scales = [&] { return view(eWidthScales); };
    auto bars = [&] { return child(view(eWidthButton), 0); };
    // The 9 mm class from the build.
    EXPECT_EQ(shownOf(scales), 1);
    EXPECT_EQ(shownOf(bars), 1);
    EXPECT_EQ(widthText(), "4.5");
    EXPECT_EQ(lengthText(), "2.50");

    struct SWidth
    {
        float millimetres;
        const char* text;
    };
    for (const SWidth& c : {SWidth{3.47F, "3.5"}, SWidth{3.43F, "3.4"}, SWidth{9.0F, "9.0"}})
    {
        publishWhole(floatParameter(PARI::SEW_SCALE_X, c.millimetres / 9.0F, 0.0F, 1.0F, 0.5F));
        EXPECT_EQ(widthText(), c.text) << c.millimetres;
    }
    struct SLength
    {
        float millimetres;
        const char* text;
    };
    for (const SLength& c : {SLength{2.52F, "2.50"}, SLength{2.53F, "2.55"}})
    {
        publishWhole(floatParameter(PARI::SEW_SCALE_Y, c.millimetres / 5.0F, 0.0F, 1.0F, 0.5F));
        EXPECT_EQ(lengthText(), c.text) << c.millimetres;
    }

    // A 5.5 mm foot: the class is 5.5 and a width beyond it reads the class.
    publishWhole(rangeParameter(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, -2.75, 2.75));
    EXPECT_EQ(shownOf(scales), 0);
    EXPECT_EQ(shownOf(bars), 0);
    EXPECT_EQ(widthText(), "5.5");
    onWin([&] {
        auto* bar = dynamic_cast<UIF::CUIFBarGraph*>(child(cardOf(bars(), 0), 0));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getValueModel()->getValue(), 5.5F);
    });

    // Class 11 (a wide foot on an 11 mm machine) matches no card and changes nothing: 9 then 11
    // keeps the 9 mm scale and bars, 5.5 then 11 the 5.5 mm ones; the width still reads.
    publishWhole(floatParameter(PARI::SEW_MACHINE_RANGE_X, 0.0F, -5.5F, 5.5F, 0.0F));
    publishWhole(rangeParameter(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, -4.5, 4.5));
    EXPECT_EQ(shownOf(scales), 1);
    EXPECT_EQ(shownOf(bars), 1);
    publishWhole(rangeParameter(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, -5.5, 5.5));
    onWin([&] { EXPECT_EQ(window->getModelStitchWidth()->getModelScaleX()->getValue(), 11.0F); });
    EXPECT_EQ(shownOf(scales), 1);
    EXPECT_EQ(shownOf(bars), 1);
    EXPECT_EQ(widthText(), "11.0");
    publishWhole(rangeParameter(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, -2.75, 2.75));
    EXPECT_EQ(shownOf(scales), 0);
    publishWhole(rangeParameter(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, -5.5, 5.5));
    EXPECT_EQ(shownOf(scales), 0);
    EXPECT_EQ(shownOf(bars), 0);
}

// The window's width class is 9 at boot (the foot recognition publishes a 9 mm foot), so a width
// deck as the stitch view builds it is made here over the window's class while it is 11: it
// shows no card until the class has a scale, and keeps that scale when the class is 11 again.
TEST_F(SewingPageStitchView, AWidthDeckMadeAtClass11ShowsNoScaleUntilTheClassHasOne)
{
    publishWhole(floatParameter(PARI::SEW_MACHINE_RANGE_X, 0.0F, -5.5F, 5.5F, 0.0F));
    publishWhole(rangeParameter(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, -5.5, 5.5));
    UIF::CUIFCardDeck* deck = nullptr;
    onWin([&] {
        UIF::CUIFValueModel* widthClass = window->getModelStitchWidth()->getModelScaleX();
        ASSERT_EQ(widthClass->getValue(), 11.0F);
        deck = new UIF::CUIFCardDeck(0, 0, 99, 28,
                                     new UICKR7::SewPage::CModelMatchedWidthClass(widthClass));
        deck->setSelectMode(1);
        for (float scale : {5.5F, 9.0F})
        {
            auto* card = new UIF::CUIFPanel(0, 0, 99, 28);
            card->setUserValue(scale);
            deck->addCard(card);
        }
    });
    auto built = [&] { return deck; };
    EXPECT_EQ(shownOf(built), -1);
    publishWhole(rangeParameter(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, -4.5, 4.5));
    EXPECT_EQ(shownOf(built), 1);
    publishWhole(rangeParameter(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, -5.5, 5.5));
    EXPECT_EQ(shownOf(built), 1);
    onWin([&] { delete deck; });
}

// The matched width class on its own: what it reads after each class of a sequence.
TEST(SewingMatchedWidthClass, FollowsTheClassesWithAScaleAndKeepsTheLastOneAt11)
{
    struct SCase
    {
        std::vector<float> classes; // the first one at construction
        std::vector<float> read;
    };
    const SCase cases[] = {
        {{11.0F, 11.0F, 9.0F, 11.0F, 5.5F, 11.0F}, {11.0F, 11.0F, 9.0F, 9.0F, 5.5F, 5.5F}},
        {{9.0F, 11.0F, 9.0F}, {9.0F, 9.0F, 9.0F}},
        {{5.5F, 9.0F, 5.5F}, {5.5F, 9.0F, 5.5F}},
    };
    for (const SCase& c : cases)
    {
        UIF::TUIFRef<UIF::CUIFDefaultValueModel> widthClass(new UIF::CUIFDefaultValueModel);
        widthClass->setMaximum(11.0F);
        widthClass->setValue(c.classes[0]);
        UIF::TUIFRef<UICKR7::SewPage::CModelMatchedWidthClass> matched(
            new UICKR7::SewPage::CModelMatchedWidthClass(widthClass.get()));
        std::vector<float> read{matched->getValue()};
        for (size_t i = 1; i < c.classes.size(); ++i)
        {
            widthClass->setValue(c.classes[i]);
            read.push_back(matched->getValue());
        }
        EXPECT_EQ(read, c.read) << "from class " << c.classes[0];
        EXPECT_EQ(matched->getMaximum(), 11.0F);
    }
}

TEST_F(SewingPageStitchView, TheScaleButtonsResetAndTheKnobsFollowThePage)
{
    auto width = [&] { return view(eWidthButton); };
    auto valueBar = [&] { return child(cardOf(child(view(eWidthButton), 0), 1), 0); };
    EXPECT_FALSE(enabled(width));
    EXPECT_FALSE(enabled([&] { return view(eLengthButton); }));
    EXPECT_FALSE(onWinGet<bool>([&] { return valueBar()->isHighlighted(); }));

    // Knob 1 moves the width: the bar turns blue (highlighted) and the reset is enabled.
    turnKnob(1, 8);
    EXPECT_GT(value(PARI::SEW_SCALE_X), 0.5F);
    EXPECT_TRUE(onWinGet<bool>([&] { return valueBar()->isHighlighted(); }));
    EXPECT_TRUE(enabled(width));
    EXPECT_EQ(stateOf(width), 2);
    turnKnob(2, 8);
    EXPECT_GT(value(PARI::SEW_SCALE_Y), 0.5F);
    press(width);
    EXPECT_EQ(value(PARI::SEW_SCALE_X), 0.5F);
    EXPECT_FALSE(enabled(width));

    // Any dialog page pops both mappings; the main page pushes them again.
    const size_t one = knobDepth(1);
    const size_t two = knobDepth(2);
    ASSERT_GE(one, 1u);
    ASSERT_GE(two, 1u);
    showPage(3);
    EXPECT_EQ(knobDepth(1), one - 1);
    EXPECT_EQ(knobDepth(2), two - 1);
    showPage(0);
    EXPECT_EQ(knobDepth(1), one);
    EXPECT_EQ(knobDepth(2), two);
}

TEST_F(SewingPageStitchView, TheFamilyButtonShowsTheSizeAndWraps)
{
    // Without a family the long stitch shows at 3, 0.
    auto family = [&] { return plain(6); };
    auto longStitch = [&] { return plain(3); };
    EXPECT_FALSE(onWinGet<bool>([&] { return family()->isVisible(); }));
    EXPECT_TRUE(onWinGet<bool>([&] { return longStitch()->isVisible(); }));

    auto sizes = [&] { return child(family(), 0); };
    selectFamily(2, 1);
    EXPECT_TRUE(onWinGet<bool>([&] { return family()->isVisible(); }));
    EXPECT_EQ(shownOf(sizes), 0);
    EXPECT_EQ(shownOf([&] { return child(cardOf(sizes(), 0), 0); }), 1);
    onWin([&] {
        const std::string icon = CWindowDump::dump(cardOf(child(cardOf(sizes(), 0), 0), 1));
        EXPECT_NE(icon.find("PATTERNSIZE22"), std::string::npos) << icon;
    });
    press(family);
    EXPECT_EQ(value(PARI::SEW_PATTERN_FAMILY_INDEX), 0.0F);
    EXPECT_EQ(shownOf([&] { return child(cardOf(sizes(), 0), 0); }), 0);

    selectFamily(3, 2);
    EXPECT_EQ(shownOf(sizes), 1);
    EXPECT_EQ(shownOf([&] { return child(cardOf(sizes(), 1), 0); }), 2);
    press(family);
    EXPECT_EQ(value(PARI::SEW_PATTERN_FAMILY_INDEX), 0.0F);
    // Held: the size moves on at the press, then the default.
    wholeRequests();
    hold(family, 600);
    EXPECT_EQ(wholeRequests(),
              (std::vector<std::pair<int, float>>{{PARI::SEW_PATTERN_FAMILY_INDEX, 1.0F},
                                                  {PARI::SEW_PATTERN_FAMILY_INDEX, 0.0F}}));
}

TEST_F(SewingPageStitchView, ElongationStepsAndAHeldPressRestoresItsDefault)
{
    auto elongation = [&] { return plain(0); };
    press(elongation);
    EXPECT_EQ(value(PARI::SEW_ELONGATION_FACTOR), 2.0F);
    EXPECT_EQ(stateOf(elongation), 2);
    hold(elongation, 600);
    EXPECT_EQ(value(PARI::SEW_ELONGATION_FACTOR), 1.0F);
    publishWhole(intParameter(PARI::SEW_ELONGATION_FACTOR, 5, 1, 5, 1));
    press(elongation);
    EXPECT_EQ(value(PARI::SEW_ELONGATION_FACTOR), 1.0F);
}

TEST_F(SewingPageStitchView, FavouritesAreRegisteredOnlyWhileTheMainPageShows)
{
    EXPECT_EQ(favourites(), (std::multiset<int>{1, 2, 3, 4}));
    showPage(5);
    EXPECT_TRUE(favourites().empty());
    showPage(0);
    EXPECT_EQ(favourites(), (std::multiset<int>{1, 2, 3, 4}));
    publishWhole(boolParameter(PARI::SEW_MODE_IS_COMBINATION, true));
    EXPECT_EQ(favourites(), (std::multiset<int>{1, 2, 3, 4}));
}

TEST_F(SewingPageStitchView, TheManualButtonholeIsNamedForTapering)
{
    selectButtonhole();
    auto manual = [&] { return length(9); };
    EXPECT_EQ(shownOf(manual), 0);
    publishWhole(boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true));
    ASSERT_EQ(shownOf(manual), 2);
    onWin([&] {
        EXPECT_STREQ(child(cardOf(manual(), 2), 0)->getOwnName(), "w4784");
        EXPECT_STREQ(child(cardOf(manual(), 0), 0)->getOwnName(), "w0321");
    });
}

TEST_F(SewingPageStitchView, TheSubdividerAsksForItsPatternThenShowsTheMainPage)
{
    auto& icons = UICSew::CUICSewStitchSnapshot::getPatternTypeIcons();
    onWin([&] { icons.clear(); });
    publishWhole(boolParameter(PARI::SEW_MODE_IS_COMBINATION, true));
    onWin([&] {
        EXPECT_NE(icons.findIcon(35), nullptr);
        // First the selection of utility pattern 35, then the main page.
        const auto& clicks = combi(4)->getClickActions();
        ASSERT_EQ(clicks.size(), 2u);
        auto* select =
            dynamic_cast<UICSew::CUICSewControl::CActionSelectUtilityPattern*>(clicks[0]);
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->getPatternType(), 35);
        EXPECT_NE(dynamic_cast<UIF::CUIFActionSelectValue*>(clicks[1]), nullptr);
    });
    press([&] { return combi(4); });
    EXPECT_EQ(pageShown(), 0);
    onWin([&] { icons.clear(); });
}

TEST_F(SewingPageStitchView, TouchesOpenTheirPages)
{
    // The pattern area, anywhere on the indicator, the combination overview.
    press([&] { return singleArea(); });
    EXPECT_EQ(pageShown(), 5);
    showPage(0);
    for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{12, 15}, std::pair{27, 30}})
    {
        pressAt([&] { return view(eIndicator); }, dx, dy);
        EXPECT_EQ(pageShown(), 14) << dx << "," << dy;
        showPage(0);
    }
    publishWhole(boolParameter(PARI::SEW_MODE_IS_COMBINATION, true));
    press([&] { return combinationView(1); });
    EXPECT_EQ(pageShown(), 2);
}

TEST_F(SewingPageStitchView, TheFootIndicatorAnimatesInVirtualTicks)
{
    auto position = [&] { return child(child(view(eIndicator), 0), 0); };
    auto upKnown = [&] { return child(cardOf(position(), 1), 0); };
    auto lowering = [&] { return child(cardOf(upKnown(), 0), 0); };
    auto feedDog = [&] { return child(child(view(eIndicator), 0), 1); };
    auto feedBlink = [&] { return child(cardOf(feedDog(), 0), 0); };
    EXPECT_EQ(shownOf(position), 0);
    EXPECT_EQ(shownOf(feedDog), 1);

    // Up and not recognised: the arrow frame first, the lowered foot 16 ticks later, and back.
    publishWhole(boolParameter(PARI::TAV_PRESSER_FOOT_IS_UP, true));
    EXPECT_EQ(shownOf(position), 1);
    EXPECT_EQ(shownOf(upKnown), 0);
    std::vector<int> frames;
    for (int tick = 0; tick < 3; ++tick)
    {
        frames.push_back(shownOf(lowering));
        stepMs(800);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 0}));

    // Down, recognised, feed dog down: the name and the feed dog sign every 13 ticks.
    publishWhole(boolParameter(PARI::TAV_PRESSER_FOOT_IS_UP, false));
    setFootName("3A");
    publishWhole(boolParameter(PARI::TAV_PRESSER_FOOT_RECOGNIZED, true));
    publishWhole(boolParameter(PARI::TAV_FEED_DOG_IS_UP, false));
    auto downKnown = [&] { return child(cardOf(position(), 0), 0); };
    EXPECT_EQ(shownOf(position), 0);
    EXPECT_EQ(shownOf(downKnown), 1);
    onWin([&] { EXPECT_EQ(textOf(cardOf(downKnown(), 1)), "3A"); });
    EXPECT_EQ(shownOf(feedBlink), 0);
    stepMs(650);
    EXPECT_EQ(shownOf(feedBlink), 1);
    stepMs(650);
    EXPECT_EQ(shownOf(feedBlink), 0);

    // Raised with the feed dog down, recognised: the named foot's animation and the feed dog sign
    // run at once; lowered again, the foot stops at once and the sign keeps blinking.
    auto namedLowering = [&] { return child(cardOf(upKnown(), 1), 0); };
    publishWhole(boolParameter(PARI::TAV_PRESSER_FOOT_IS_UP, true));
    EXPECT_EQ(shownOf(upKnown), 1);
    EXPECT_EQ(shownOf(namedLowering), 0);
    stepMs(800);
    EXPECT_EQ(shownOf(namedLowering), 1);
    publishWhole(boolParameter(PARI::TAV_PRESSER_FOOT_IS_UP, false));
    EXPECT_EQ(shownOf(position), 0);
    std::vector<int> feed;
    for (int step = 0; step < 3; ++step)
    {
        feed.push_back(shownOf(feedBlink));
        stepMs(650);
    }
    EXPECT_NE(feed[0], feed[1]);
    EXPECT_NE(feed[1], feed[2]);

    // The needle stop shows the needle at the top (highlighted) while the stop is up.
    auto needle = [&] { return child(view(eIndicator), 1); };
    EXPECT_EQ(stateOf(needle), 0);
    publishWhole(boolParameter(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP, true));
    EXPECT_EQ(stateOf(needle), 2);
}

TEST_F(SewingPageStitchView, PatternBeginRewindsAndDeleteRemovesTheCurrentPattern)
{
    recordBus({MSBI::CMsgSewRewindToStart::ID});
    press([&] { return plain(5); });
    EXPECT_EQ(bus.take(), std::vector<std::string>{"MsgSewRewindToStart"});

    publishWhole(boolParameter(PARI::SEW_MODE_IS_COMBINATION, true));
    showCombination(3);
    auto patterns = [&] {
        return onWinGet<size_t>(
            [&] { return window->getStitchSnapshotCombination()->getPatterns().size(); });
    };
    ASSERT_EQ(patterns(), 3u);
    press([&] { return combinationView(2); });
    EXPECT_EQ(patterns(), 2u);
}

// The whole screen with the main page, drawn on the first run and checked by eye (see the note
// beside each picture): the zigzag at its defaults; the width and length changed; the buttonhole
// in the length-control view; the three-pattern combination with the cursor line; both frames of
// the raised, unrecognised foot; the lower-thread warning. The booted machine stands at the
// pattern's first stitch and publishes its thread tension: pattern begin is cyan, the penetration
// point is marked on the pattern and the function bar reads the tension 5.
TEST_F(SewingPageStitchView, TheMainPageDrawsAsItsGoldenPictures)
{
    showCombination(1);
    // Yellow panel, the 9 mm scale with "4.5" and cyan bars at the middle, the length scale with
    // "2.50", the needle at the middle, the foot icon, the plain function card with elongation,
    // mirrors, long stitch, counter and pattern begin; the zigzag in the cyan pattern area.
    expectScreen("sewing_stitch_view_defaults");
    // Width 6.0 mm and length 3.50 mm: both bars blue and longer than the grey default bars,
    // both scale buttons cyan.
    publishWhole(floatParameter(PARI::SEW_SCALE_X, 6.0F / 9.0F, 0.0F, 1.0F, 0.5F));
    publishWhole(floatParameter(PARI::SEW_SCALE_Y, 0.7F, 0.0F, 1.0F, 0.5F));
    expectScreen("sewing_stitch_view_changed");
    publishWhole(floatParameter(PARI::SEW_SCALE_X, 0.5F, 0.0F, 1.0F, 0.5F));
    publishWhole(floatParameter(PARI::SEW_SCALE_Y, 0.5F, 0.0F, 1.0F, 0.5F));

    // The shorter pattern area over the mode strip's automatic icon; the length card with the
    // measured length 20.0, recording, long stitch, counter, begin, the cutting space width 1.0
    // and the manual buttonhole.
    selectButtonhole();
    publishWhole(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 1, 0, 7, 0));
    expectScreen("sewing_stitch_view_buttonhole");

    // Three cells with their zigzags, the first cyan with the dashed cursor line near its bottom;
    // the cursor buttons, overview and delete at the right; the combination function card.
    publishWhole(boolParameter(PARI::SEW_MODE_IS_COMBINATION, true));
    showCombination(3);
    expectScreen("sewing_stitch_view_combination");
    publishWhole(boolParameter(PARI::SEW_MODE_IS_COMBINATION, false));
    publishWhole(intParameter(PARI::SEW_LENGTH_CONTROL_MODE, 0, 0, 7, 0));
}

TEST_F(SewingPageStitchView, TheFootAndBobbinSignsDrawAsTheirGoldenPictures)
{
    // The indicator's region (0, 0, 40 x 40): the foot high with the lowering arrow, then the foot
    // lowered by 5 pixels without the arrow.
    publishWhole(boolParameter(PARI::TAV_PRESSER_FOOT_IS_UP, true));
    expectRegion("sewing_stitch_view_foot_up_arrow", 0, 0, 40, 40);
    stepMs(700);
    expectRegion("sewing_stitch_view_foot_up_lowered", 0, 0, 40, 40);
    // The bobbin at 5 %: the bobbin icon with "<8" in red and "%" at the bottom right, in the
    // pattern area's region (38, 56, 103 x 140), after the first blank 15 ticks, with the
    // lower-thread monitor on.
    ASSERT_NO_FATAL_FAILURE(switchLowerThreadMonitorOn());
    setBobbinLevel(5);
    stepMs(650);
    expectRegion("sewing_stitch_view_lower_thread", 38, 56, 103, 140);
}

} // namespace sewingwindowtest
