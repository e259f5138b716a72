// The machine booted in this process with its user interface, driven as its user drives it, on
// the virtual clock: the machine ends in order whatever dialog the screen shows, and a burst of
// input larger than the window thread holds leaves it running.
//
// The dialog is the combination store's overwrite confirmation: in combination mode (the mode
// button "w4588" beside the stitch list) the memory button "w0344" opens the memory page, its
// store tab (row 52 of page 7) the store card, and its first entry (row 18), a slot that holds a
// combination, asks whether to overwrite it. The box runs modally inside the step of the sewing
// control's statechart, so the deinitialisation of the user interface waits for it: a
// termination request (as SIGTERM and the window's close make) and the panel's power switch
// must cancel it. Every other key of the panel stays blocked under it.
#include "cmake/TestSourceRoot.h"
#include "tests/T52UserInterfaceTools.h"
#include "tests/XServerWindowTools.h"

#include "platform/peg/PegWindow.h"
#include "platform/win/WinHostWindow.h"
#include "runtime/MSBI/CMsgSewSaveCombination.h"
#include "ui_framework/UUII/CUUIWinThread.h"
#include "ui_framework/UUIWin32/CWinMsgAdapter.h"
#include "ui_subapps/UICSew/CUICSewControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The termination's closing pause is 500 ms; every manager ends 5 ms after its step: the
// machine ends within one second of machine time.
constexpr int kSecondInTicks = 100;
// The panel's power switch: (855, 4), 69 by 39, on the machine panel.
constexpr PegPoint kPowerSwitch{855 + 34, 4 + 19};
// Store card rows of the memory page (page 7): the store tab and the first entry.
constexpr int kMemoryPage = 7;
constexpr int kStoreTabRow = 52;
constexpr int kFirstStoreEntryRow = 18;

class HostWindowRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void onBooted() override
    {
        m_bus.setSubscription(MSBI::CMsgSewSaveCombination::ID, true);
        m_bus.registerAtMsgBus(1);
    }
    void TearDown() override
    {
        // A machine its user ended took its bus with it.
        if (m_bus.isRegistered() && SYM::CSystemMGR::hasInstance())
            m_bus.unregisterFromMsgBus();
        CBootedUserInterfaceTest::TearDown();
    }

    // The sewing window's widget of that name, or of that row of a page.
    UIF::CUIFWidget* named(const char* name)
    {
        for (UIF::CUIFWidget* widget : sewingWidgets())
            if (widget->getOwnName() != nullptr && std::string(widget->getOwnName()) == name &&
                widget->isVisible())
                return widget;
        return nullptr;
    }
    UIF::CUIFWidget* pageRow(int page, int row)
    {
        return sewingWidgets().at(UICKR7::CUIWinSewingLayout::firstRow(page) + row - 2);
    }
    std::vector<UIF::CUIFWidget*> sewingWidgets()
    {
        return UICKR7::CWindowDump::widgets(
            static_cast<UIF::CUIFWidget*>(mainApp->getSewing()->getWindow()->getRoot()));
    }
    // A touch in the middle of the widget the finder gives once it is shown.
    void touch(const std::function<UIF::CUIFWidget*()>& which)
    {
        ASSERT_TRUE(settle([&] {
            UIF::CUIFWidget* widget = which();
            return widget != nullptr && widget->isVisible();
        }));
        PegPoint at{};
        onWin([&] {
            const PegRect r = which()->mReal;
            at = PegPoint{static_cast<int16_t>((r.left + r.right) / 2),
                          static_cast<int16_t>((r.top + r.bottom) / 2)};
        });
        clickWindow(at.x, at.y, 200);
    }
    // The system runs (booted, in a run mode), neither ending nor stopped at a fatal error.
    static bool machineRuns()
    {
        OXF::waitAllIdle();
        SYM::CSystemMGR* system = SYM::CSystemMGR::getInstance();
        return system->isIn("BootingSubSystems") && !system->isIn("FatalErrorOccured");
    }
    size_t modalRuns()
    {
        size_t runs = 0;
        onWin([&] { runs = PegWindow::getModalRunCount(); });
        return runs;
    }
    // The sewing control's state; window thread.
    std::string hostRoadControlState()
    {
        UICSew::CUICSewControl* control = mainApp->getSewing()->getControl();
        return control != nullptr ? control->getCurrentStateName() : "";
    }

    std::string stateNow()
    {
        std::string state;
        onWin([&] { state = hostRoadControlState(); });
        return state;
    }

    // Combination mode, the memory page's store card, and a touch on the first slot, which
    // holds a combination: the overwrite confirmation runs.
    void openOverwriteConfirmation()
    {
        ASSERT_TRUE(bootStitchShown());
        touch([&] { return named("w4588"); });
        ASSERT_TRUE(settle([&] {
            return hostRoadControlState() == "CUICSewControl_selectOrRemovePattern";
        })) << stateNow();
        touch([&] { return named("w0344"); });
        ASSERT_TRUE(settle([&] {
            return hostRoadControlState() == "CUICSewControl_loadNewCombination";
        })) << stateNow();
        touch([&] { return pageRow(kMemoryPage, kStoreTabRow); });
        ASSERT_TRUE(settle(
            [&] { return hostRoadControlState() == "CUICSewControl_overwriteCombination"; }));
        touch([&] { return pageRow(kMemoryPage, kFirstStoreEntryRow); });
        ASSERT_TRUE(settle([] { return PegWindow::getModalRunCount() == 1; }));
    }

    t52process::CBusNames m_bus{"SaveRecorder"};
};

// SIGTERM and the window's close ask the system manager for its termination: the confirmation
// ends as cancelled (nothing is stored) and the machine ends within a second.
TEST_F(HostWindowRoad, ATerminationRequestCancelsTheOverwriteConfirmationAndTheMachineEnds)
{
    ASSERT_NO_FATAL_FAILURE(openOverwriteConfirmation());
    SYM::CSystemMGR::requestTermination();
    const int ticks = awaitTermination();
    ASSERT_GE(ticks, 0) << "the machine did not end";
    EXPECT_LE(ticks, kSecondInTicks);
    EXPECT_EQ(m_bus.count("MsgSewSaveCombination"), 0) << "the overwrite was not confirmed";
}

// The power switch is the machine's own: it works under the confirmation, while the panel's
// keys stay blocked there.
TEST_F(HostWindowRoad, ThePowerSwitchWorksUnderTheOverwriteConfirmationAndOtherKeysDoNot)
{
    ASSERT_NO_FATAL_FAILURE(openOverwriteConfirmation());
    const int before = rootChildren();
    for (const int key : {501, 507, 1})
        pressPanelKey(key, 0, 200);
    EXPECT_EQ(rootChildren(), before) << "nothing opened or closed under the confirmation";
    EXPECT_EQ(modalRuns(), 1u);
    EXPECT_TRUE(machineRuns());

    pointerAt(kPowerSwitch.x, kPowerSwitch.y, true);
    pointerAt(kPowerSwitch.x, kPowerSwitch.y, false);
    const int ticks = awaitTermination();
    ASSERT_GE(ticks, 0) << "the machine did not end";
    EXPECT_LE(ticks, kSecondInTicks);
    EXPECT_EQ(m_bus.count("MsgSewSaveCombination"), 0);
}

// A thousand clicks delivered to the window at once: the window thread keeps its bound, says
// the drop once, and the machine goes on: the clock button opens its window afterwards.
TEST_F(HostWindowRoad, AThousandClicksAtOnceLeaveTheMachineRunning)
{
    ASSERT_TRUE(bootStitchShown());
    WinHostWindow* window = UUIWin32::CWinMsgAdapter::getInstance()->getWindow();
    UUII::CUUIWinThread* thread = UUII::CUUIWinThread::getInstance();
    // A point of the panel with nothing to press.
    const PegPoint blank{700, 560};
    onWin([&] {
        for (PegThing* t = UIF::getPresentationManager()->findLowestAt(blank); t != nullptr;
             t = t->getParent())
            ASSERT_EQ(t->getSignals() & 0x100, 0) << "a clickable lies under the point";
    });
    testing::internal::CaptureStderr();
    onWin([&] {
        for (int i = 0; i < 1000; ++i)
            for (auto kind : {WinHostEvent::Kind::MouseDown, WinHostEvent::Kind::MouseUp})
            {
                WinHostEvent event;
                event.kind = kind;
                event.x = blank.x;
                event.y = blank.y;
                window->post(event);
            }
    });
    stepMs(100);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GT(thread->getDroppedCount(), 0u);
    EXPECT_LT(thread->getHighWaterMark(), UUII::CUUIWinThread::QueueSize);
    EXPECT_EQ(said.find("host input dropped"), said.rfind("host input dropped")) << said;
    EXPECT_NE(said.find("host input dropped"), std::string::npos) << said;
    EXPECT_TRUE(machineRuns());

    const int before = rootChildren();
    touchScreen(kSewingClock.x, kSewingClock.y, 200);
    EXPECT_TRUE(settle([&] {
        int count = 0;
        for (PegThing* child = UICUtil::getWindowRoot()->getFirstChild(); child != nullptr;
             child = child->getNext())
            ++count;
        return count == before + 1;
    })) << "the clock did not open";
}

// The same on the machine's real window on an X server: the window's close (as a window
// manager's close button asks it) and the power switch clicked by xdotool end the machine under
// the confirmation, within a second of machine time once the request has reached it.
class HostWindowRoadOnDisplay : public t52process::COnXServer<HostWindowRoad>
{
protected:
    // Waits, in real time for the X server, until the system manager is terminating.
    static bool terminationStarted()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            OXF::waitAllIdle();
            if (SYM::CSystemMGR::getInstance()->isIn("Terminate"))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(HostWindowRoadOnDisplay, TheWindowsCloseEndsTheMachineUnderTheOverwriteConfirmation)
{
    ASSERT_NO_FATAL_FAILURE(openOverwriteConfirmation());
    const char* source = t52test::sourceRoot();
    ASSERT_EQ(0, std::system(("python3 '" + std::string(source != nullptr ? source : ".") +
                              "/tests/x11/close_window.py' " + m_windowId)
                                 .c_str()));
    ASSERT_TRUE(terminationStarted());
    const int ticks = awaitTermination();
    ASSERT_GE(ticks, 0) << "the machine did not end";
    EXPECT_LE(ticks, kSecondInTicks);
    EXPECT_EQ(m_bus.count("MsgSewSaveCombination"), 0);
}

TEST_F(HostWindowRoadOnDisplay, ThePowerSwitchClickedOnTheWindowEndsTheMachineUnderTheConfirmation)
{
    ASSERT_NO_FATAL_FAILURE(openOverwriteConfirmation());
    ASSERT_EQ(0, std::system(("xdotool mousemove --window " + m_windowId + " " +
                              std::to_string(kPowerSwitch.x) + " " +
                              std::to_string(kPowerSwitch.y) + " click 1")
                                 .c_str()));
    ASSERT_TRUE(terminationStarted());
    const int ticks = awaitTermination();
    ASSERT_GE(ticks, 0) << "the machine did not end";
    EXPECT_LE(ticks, kSecondInTicks);
    EXPECT_EQ(m_bus.count("MsgSewSaveCombination"), 0);
}

} // namespace
