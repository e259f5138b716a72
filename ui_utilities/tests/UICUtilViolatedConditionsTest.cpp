// The violated-conditions model and the logic half of its window on the real window thread,
// with the real message bus: a condition owner on its own thread reports violations and state
// changes and records the user's answers; the parameter owner records the feed-dog monitor's
// change requests; a layout half of one panel counts its builds.
#include "UICUtilConditionsSupport.h"

#include "platform/peg/PegThing.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_utilities/UICUtil/IUIWinViolatedConditions.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace violatedconditionstest
{

using Names = std::vector<std::string>;
using UICUtil::CUIModelViolatedConditions;

class CCountingWindow : public UICUtil::IUIWinViolatedConditions
{
public:
    using IUIWinViolatedConditions::IUIWinViolatedConditions;
    UIF::CUIFWidget* createLayout() override
    {
        ++builds;
        return new UIF::CUIFPanel(0, 0, 320, 234);
    }
    int builds = 0;
};

class UICUtilViolatedConditionsTest : public UICUtilTest::CConditionsFixture
{
protected:
    void makeWindow() override { window = new CCountingWindow(model); }
    void deleteWindow() override { delete window; }

    // "open <builds>" or "closed <builds>".
    std::string windowState()
    {
        std::string text;
        win->runAndWait([&] {
            text = std::string(window->isOpen() ? "open " : "closed ") +
                   std::to_string(window->builds);
        });
        return text;
    }
    // The OK model's value and whether it is enabled: "1 enabled", "0 disabled".
    std::string okModel()
    {
        std::string text;
        win->runAndWait([&] {
            auto* ok = model->getNeedsUserConfirmationModel();
            text = std::to_string(static_cast<int>(ok->getValue())) +
                   (ok->isEnabled() ? " enabled" : " disabled");
        });
        return text;
    }

    CCountingWindow* window = nullptr;
};

// A violation is listed until its item is reported fulfilled.
TEST_F(UICUtilViolatedConditionsTest, AViolationIsListedUntilItsItemIsFulfilled)
{
    violate(CCVI::PresserFootLowered);
    EXPECT_EQ(listed(), Names{"PresserFootLowered"});
    stateChanged(CCVI::PresserFootLowered, true, false);
    EXPECT_EQ(listed(), Names{});
}

// A stale violation (its item fulfilled since, or never reported) lists nothing, and an item
// is never listed twice; the items keep their arrival order.
TEST_F(UICUtilViolatedConditionsTest, StaleViolationsListNothingAndNoItemIsListedTwice)
{
    violated(CCVI::FeedDogRaised);
    stateChanged(CCVI::PresserFootRaised, false, false);
    stateChanged(CCVI::PresserFootRaised, true, false);
    violated(CCVI::PresserFootRaised);
    EXPECT_EQ(listed(), Names{});

    violate(CCVI::UpperThreadInserted);
    violate(CCVI::PresserFootLowered);
    violated(CCVI::UpperThreadInserted);
    EXPECT_EQ(listed(), (Names{"UpperThreadInserted", "PresserFootLowered"}));
    win->runAndWait([this] {
        EXPECT_EQ(model->getMinimum(), 1.0f);
        EXPECT_EQ(model->getMaximum(), 2.0f);
        auto* oldest = static_cast<CUIModelViolatedConditions::CCondition*>(model->getItem(1.0f));
        ASSERT_NE(oldest, nullptr);
        EXPECT_EQ(oldest->getValue(), static_cast<float>(CCVI::UpperThreadInserted));
        EXPECT_EQ(model->getItem(0.0f), nullptr);
        EXPECT_EQ(model->getItem(3.0f), nullptr);
    });
}

// A thread break lists the upper thread, and the lower thread only while its monitor is
// published on; a run-out the other way round.
TEST_F(UICUtilViolatedConditionsTest, ThreadExceptionsListTheThreadItemsByTheMonitors)
{
    struct SCase
    {
        int exception;
        int monitor;
        bool on;
        Names expected;
    };
    const SCase cases[] = {
        {EXMI::TAV_ThreadBreak, 0, false, {"UpperThreadInserted"}},
        {EXMI::TAV_ThreadBreak,
         PARI::TAV_LOWER_THREAD_MONITOR_IS_ON,
         false,
         {"UpperThreadInserted"}},
        {EXMI::TAV_ThreadBreak,
         PARI::TAV_LOWER_THREAD_MONITOR_IS_ON,
         true,
         {"UpperThreadInserted", "LowerThreadInserted"}},
        {EXMI::TAV_ThreadRunOut,
         PARI::TAV_UPPER_THREAD_MONITOR_IS_ON,
         false,
         {"LowerThreadInserted"}},
        {EXMI::TAV_ThreadRunOut,
         PARI::TAV_UPPER_THREAD_MONITOR_IS_ON,
         true,
         {"LowerThreadInserted", "UpperThreadInserted"}},
        {EXMI::TAV_ConditionViolation, 0, false, {}},
    };
    for (const SCase& c : cases)
    {
        if (c.monitor != 0)
            monitor(c.monitor, c.on);
        busException(c.exception);
        EXPECT_EQ(listed(), c.expected)
            << "exception " << c.exception << " monitor " << c.monitor << " " << c.on;
        win->runAndWait([this] { model->clearAll(); });
        PARI::CMsgPARParameterChanged::forgetLastParameters();
    }
}

// Cancel answers every listed item in list order, asks for the feed-dog monitor off when the
// raised feed dog was among them and empties the list; the next combination asks for it on
// again, once.
TEST_F(UICUtilViolatedConditionsTest,
       CancellingTheRaisedFeedDogSwitchesItsMonitorOffUntilTheNextCombination)
{
    newCombination();
    EXPECT_TRUE(requests().empty());
    violate(CCVI::PresserFootLowered);
    violate(CCVI::FeedDogRaised);
    win->runAndWait([this] { model->getCancelAction()->execute(); });
    EXPECT_EQ(answers(), (Names{"cancel PresserFootLowered", "cancel FeedDogRaised"}));
    EXPECT_EQ(requests(), Names{"change 91 bool false"});
    EXPECT_EQ(listed(), Names{});
    EXPECT_EQ(windowState(), "closed 1");

    newCombination();
    EXPECT_EQ(requests(), Names{"change 91 bool true"});
    newCombination();
    EXPECT_TRUE(requests().empty());

    // Without the feed dog, cancel asks for no monitor.
    violate(CCVI::PresserFootRaised);
    win->runAndWait([this] { model->getCancelAction()->execute(); });
    EXPECT_EQ(answers(), Names{"cancel PresserFootRaised"});
    EXPECT_TRUE(requests().empty());
}

// OK confirms only the items that need it and leaves the list; with none the OK model is
// disabled and nothing is sent.
TEST_F(UICUtilViolatedConditionsTest, OKConfirmsOnlyTheItemsThatNeedIt)
{
    violate(CCVI::PresserFootLowered);
    EXPECT_EQ(okModel(), "0 disabled");
    win->runAndWait([this] { model->getOKAction()->execute(); });
    EXPECT_TRUE(answers().empty());

    violate(CCVI::ThreadTensionOk, true);
    EXPECT_EQ(okModel(), "1 enabled");
    win->runAndWait([this] { model->getOKAction()->execute(); });
    EXPECT_EQ(answers(), Names{"confirm ThreadTensionOk"});
    EXPECT_EQ(listed(), (Names{"PresserFootLowered", "ThreadTensionOk"}));

    // The owner reports it fulfilled: it leaves the list and OK is disabled again.
    stateChanged(CCVI::ThreadTensionOk, true, false);
    EXPECT_EQ(okModel(), "0 disabled");
}

// Bus messages reach the model only while it is ready; the condition messages always.
TEST_F(UICUtilViolatedConditionsTest, BusMessagesReachTheModelOnlyWhileItIsReady)
{
    win->runAndWait([this] { model->deInitialize(UICI::CUIConfirmation::create(nullptr)); });
    busException(EXMI::TAV_ThreadBreak);
    EXPECT_EQ(listed(), Names{});
    violate(CCVI::FeedDogLowered);
    EXPECT_EQ(listed(), Names{"FeedDogLowered"});
}

// The window opens once with one beep when the first conditions arrive, stays open while any
// is listed and closes at none; a notification at none while closed opens nothing.
TEST_F(UICUtilViolatedConditionsTest, TheWindowFollowsTheNumberOfConditions)
{
    win->runAndWait([this] { model->clearAll(); });
    EXPECT_EQ(windowState(), "closed 0");
    EXPECT_TRUE(sounds().empty());

    // 0 to 2 in one step: the thread break lists both items before the window hears of it.
    monitor(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, true);
    busException(EXMI::TAV_ThreadBreak);
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_EQ(windowState(), "open 1");
    EXPECT_EQ(sounds(), std::vector<int32_t>{1});

    stateChanged(CCVI::UpperThreadInserted, false, false);
    stateChanged(CCVI::UpperThreadInserted, true, false);
    EXPECT_EQ(windowState(), "open 1");
    stateChanged(CCVI::LowerThreadInserted, false, false);
    stateChanged(CCVI::LowerThreadInserted, true, false);
    EXPECT_EQ(windowState(), "closed 1");
    EXPECT_TRUE(sounds().empty());

    win->runAndWait([this] {
        window->close();
        model->notifyObservers();
    });
    EXPECT_EQ(windowState(), "closed 1");
}

// Destroying an open window closes it: its tree leaves the screen and the model is no longer
// observed.
TEST_F(UICUtilViolatedConditionsTest, DestroyingAnOpenWindowClosesIt)
{
    auto shown = [this] {
        int count = 0;
        win->runAndWait([&] {
            for (PegThing* child = UICUtil::getWindowRoot()->getFirstChild(); child != nullptr;
                 child = child->getNext())
                ++count;
        });
        return count;
    };
    const int before = shown();
    violate(CCVI::PresserFootLowered);
    ASSERT_EQ(windowState(), "open 1");
    EXPECT_EQ(shown(), before + 1);
    win->runAndWait([this] {
        delete window;
        window = new CCountingWindow(model);
    });
    EXPECT_EQ(shown(), before);
    stateChanged(CCVI::PresserFootLowered, true, false);
    EXPECT_EQ(windowState(), "closed 0");
}

} // namespace violatedconditionstest
