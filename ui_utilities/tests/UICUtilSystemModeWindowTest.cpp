// The system-mode window's logic on the real window thread: system modes, the machine-state key
// and the wireless pairing pedal reach it from a peer thread as messages, a layout half of one
// panel counts its builds, and a recording receiver sees the pairing answers.
#include "ui_framework/tests/WindowThreadSupport.h"

#include "runtime/tests/MSGITestSupport.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_utilities/UICUtil/CUIActionSaveRestoreParams.h"
#include "ui_utilities/UICUtil/CUIModelObservables.h"
#include "ui_utilities/UICUtil/CUIParamTracker.h"
#include "ui_utilities/UICUtil/IUIWinSystemMode.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sysmodelogictest
{

using UICUtil::IUIWinSystemMode;

// A layout half of one panel that counts its builds.
class CTestSystemMode : public IUIWinSystemMode
{
public:
    UIF::CUIFWidget* createLayout() override
    {
        ++builds;
        return new UIF::CUIFPanel(0, 0, 320, 234);
    }
    int builds = 0;
};

// The pairing answers it received, "<ID> <Accept>".
class CAcceptLog : public WFCI::CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlReceiver
{
public:
    using WFCI::CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlReceiver::receive;
    void receive(const WFCI::CMsgWFCAcceptNewFootControl& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(message.getID() + " " + (message.getAccept() ? "1" : "0"));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// What the peer sends: the machine controller, the key input control and the wireless receiver.
struct SPeer
{
    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender modes;
    KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender keys;
    WFCI::CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedSender pedals;
    WFCI::CMsgWFCNewFootControlDetected::CMsgWFCNewFootControlDetectedSender detections;
    CAcceptLog accepts;
};

class UICUtilSystemModeWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registry = windowthread::useFreshRegistry("sysmode");
        ASSERT_NO_FATAL_FAILURE(windowthread::startFramework(true));
        KICI::CMsgKICKeyStateChanged::forgetKeyStates();
        window = std::make_unique<windowthread::WindowRunner>();
        windowthread::StepResult started;
        ASSERT_NO_FATAL_FAILURE(windowthread::startWindowLoop(started));
        window->runAndWait([this] {
            logic = new CTestSystemMode();
            for (int subMode : {146, 147, 151})
                logic->setSubModeFlag(subMode, true);
        });
        peerThread = std::make_unique<MSGITest::CTestThread>("Peer", 0);
        peerThread->run([this] { peer = std::make_unique<SPeer>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        peerThread->run([this] { peer.reset(); });
        peerThread.reset();
        window->runAndWait([this] { delete logic; });
        windowthread::stopWindowLoop();
        window.reset();
        windowthread::endFramework();
        windowthread::dropRegistry(registry);
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        KICI::CMsgKICKeyStateChanged::forgetKeyStates();
    }

    void mode(int32_t runMode, int32_t subMode)
    {
        peerThread->run([&] { peer->modes.send(runMode, subMode); });
        OXF::waitAllIdle();
    }
    void key(int32_t code, bool pressed)
    {
        peerThread->run([&] { EXPECT_TRUE(peer->keys.send(code, pressed)); });
        OXF::waitAllIdle();
    }
    // "open <run model>/<sub-mode model> builds <n>" or "closed ...", with the content under a
    // dialog on the window root while open.
    std::string state()
    {
        std::string text;
        window->runAndWait([&] {
            text = std::string(logic->isOpen() ? "open " : "closed ") +
                   std::to_string(static_cast<int>(logic->getRunModeModel()->getValue())) + "/" +
                   std::to_string(static_cast<int>(logic->getSubModeModel()->getValue())) +
                   " builds " + std::to_string(logic->builds);
            if (logic->isOpen())
            {
                UIF::CUIFWidget* content = logic->getContent();
                EXPECT_NE(content, nullptr);
                auto* dialog =
                    content ? dynamic_cast<UIF::CUIFDialog*>(content->getParent()) : nullptr;
                EXPECT_NE(dialog, nullptr);
                EXPECT_EQ(dialog ? dialog->getParent() : nullptr, UICUtil::getWindowRoot());
            }
            else
                EXPECT_EQ(logic->getContent(), nullptr);
        });
        return text;
    }

    std::string registry;
    std::unique_ptr<windowthread::WindowRunner> window;
    std::unique_ptr<MSGITest::CTestThread> peerThread;
    std::unique_ptr<SPeer> peer;
    CTestSystemMode* logic = nullptr;
};

// Flagged modes open once and move the models; an unflagged one closes, the machine-state page
// shown or not; a mode outside the flag tables counts as unflagged.
TEST_F(UICUtilSystemModeWindowTest, FlaggedModesOpenTheWindowAndOthersCloseIt)
{
    EXPECT_EQ(state(), "closed 0/0 builds 0");
    const struct
    {
        int runMode;
        int subMode;
        int machineStateKey; // pressed after the mode
        const char* expected;
    } steps[] = {
        {0, 0, 0, "closed 0/0 builds 0"},     {0, 146, 0, "open 0/146 builds 1"},
        {3, 147, 0, "open 3/147 builds 1"},   {0, 0, 0, "closed 3/147 builds 1"},
        {0, 146, 600, "open 0/152 builds 2"}, {0, 1, 0, "closed 0/152 builds 2"},
        {0, 147, 0, "open 0/147 builds 3"},   {0, 152, 0, "closed 0/147 builds 3"},
        {0, 146, 0, "open 0/146 builds 4"},   {7, 0, 0, "closed 0/146 builds 4"},
        {0, 151, 0, "open 0/151 builds 5"},   {-1, -1, 0, "closed 0/151 builds 5"},
    };
    for (const auto& step : steps)
    {
        mode(step.runMode, step.subMode);
        if (step.machineStateKey != 0)
            key(step.machineStateKey, true);
        EXPECT_EQ(state(), step.expected) << step.runMode << "/" << step.subMode;
    }
}

// Key 600 toggles the machine-state page with nothing flagged; during a flagged mode it shows the
// page and close returns to the mode's page. A release and other keys change nothing.
TEST_F(UICUtilSystemModeWindowTest, TheMachineStateKeyTogglesThePageOrShowsItOverAMode)
{
    key(600, true);
    EXPECT_EQ(state(), "open 0/152 builds 1");
    key(600, false);
    key(601, true);
    EXPECT_EQ(state(), "open 0/152 builds 1");
    key(600, true);
    EXPECT_EQ(state(), "closed 0/152 builds 1");

    mode(0, 146);
    key(600, true);
    EXPECT_EQ(state(), "open 0/152 builds 2");
    window->runAndWait([this] { logic->close(); });
    EXPECT_EQ(state(), "open 0/146 builds 2");
    // The window's own action does what the key does.
    window->runAndWait([this] { logic->getShowMachineStateAction()->execute(); });
    EXPECT_EQ(state(), "open 0/152 builds 2");
    window->runAndWait([this] { logic->getShowMachineStateAction()->execute(); });
    EXPECT_EQ(state(), "open 0/152 builds 2");
    window->runAndWait([this] { logic->close(); });
    EXPECT_EQ(state(), "open 0/146 builds 2");
    mode(0, 0);
    EXPECT_EQ(state(), "closed 0/146 builds 2");
}

// Only in the pairing sub-mode does a new control's pedal bring an accept, for that control.
TEST_F(UICUtilSystemModeWindowTest, APedalIsAcceptedOnlyWhilePairing)
{
    auto pedal = [this](const std::string& id) {
        peerThread->run([&] { peer->pedals.send(id); });
        OXF::waitAllIdle();
    };
    peerThread->run([&] { peer->detections.send(std::string("0102030405")); });
    OXF::waitAllIdle();
    pedal("0102030405");
    mode(0, 146);
    pedal("0102030405");
    std::vector<std::string> none;
    EXPECT_EQ(peer->accepts.take(), none);

    mode(0, 151);
    pedal("0A0B0C0D0E");
    EXPECT_EQ(peer->accepts.take(), std::vector<std::string>{"0A0B0C0D0E 1"});
    mode(0, 0);
    pedal("0A0B0C0D0E");
    EXPECT_EQ(peer->accepts.take(), none);
    window->runAndWait(
        [this] { EXPECT_EQ(logic->getDetectedFootControlID(), std::string("0102030405")); });
}

TEST_F(UICUtilSystemModeWindowTest, FlagsOutsideTheTablesAreIgnoredAndRunModesFlagToo)
{
    window->runAndWait([this] {
        for (int subMode : {152, 153, -1})
            logic->setSubModeFlag(subMode, true);
        for (int runMode : {7, -1})
            logic->setRunModeFlag(runMode, true);
        EXPECT_FALSE(logic->isSubModeFlagged(152));
        EXPECT_FALSE(logic->isRunModeFlagged(7));
    });
    mode(7, 152);
    mode(-1, -1);
    EXPECT_EQ(state(), "closed 0/0 builds 0");

    window->runAndWait([this] { logic->setRunModeFlag(2, true); });
    mode(2, 30);
    EXPECT_EQ(state(), "open 2/30 builds 1");
    window->runAndWait([this] { logic->setRunModeFlag(2, false); });
    mode(2, 31);
    EXPECT_EQ(state(), "closed 2/30 builds 1");
}

// What the layout half takes from the logic: one action, factory and tracker each, kept by the
// window; new run-mode requests and observables models each time.
TEST_F(UICUtilSystemModeWindowTest, HandsOutItsSharedPartsOnceAndNewRequestsEachTime)
{
    window->runAndWait([this] {
        EXPECT_EQ(logic->getShowMachineStateAction(), logic->getShowMachineStateAction());
        EXPECT_EQ(logic->getSaveRestoreParamsAction(), logic->getSaveRestoreParamsAction());
        EXPECT_EQ(logic->getParamTracker(), logic->getParamTracker());
        EXPECT_EQ(logic->getSubModeModel()->getMaximum(), 152.0f);
        EXPECT_EQ(logic->getRunModeModel()->getMaximum(), 6.0f);

        UIF::TUIFRef<UICUtil::CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode> service(
            IUIWinSystemMode::createInvokeSYMModeAction(2, 0));
        EXPECT_EQ(service->getKind(), 2);
        EXPECT_EQ(service->getRunMode(), 2);
        EXPECT_EQ(service->getSubMode(), 0);
        UIF::TUIFRef<UICUtil::CUIModelObservables> first(
            IUIWinSystemMode::createModelObservables());
        UIF::TUIFRef<UICUtil::CUIModelObservables> second(
            IUIWinSystemMode::createModelObservables());
        EXPECT_NE(first.get(), second.get());
    });
}

} // namespace sysmodelogictest
