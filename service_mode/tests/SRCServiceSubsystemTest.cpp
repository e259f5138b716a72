// The service subsystem driven through its manager's phases on its own thread, beside a booted
// message bus, in virtual time: the production-test start question, the run-mode entries and
// their step tokens, the walk through the production-test steps on the operator's
// confirmations, the test master with its serial link, the command listener's bus messages,
// keys and safety state, and termination.
//
// Each phase gets a fresh step token of a recording owner: "at once" when the phase's own call
// released the last copy, "later" when a statechart released it afterwards, "held" when nobody
// did, "failed". What goes out on the bus is recorded as "status <test> <enabled> <result>"
// (MsgPTStatus), "request <sub-mode>" (MsgEnterProductionTestMode) and "response <state>"
// (MsgSrcResponse).
//
// The expected walks follow from the configuration files written here: the example is home
// IdlePAM (2) with the steps TestMainMotor 77 (offered), TestStartStopUnit 79 (not offered),
// CalibrateMainMotor 76 (offered).
#include "service_mode/tests/SRCTraceLines.h"

#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "machine_control/VFM/CKeyCodeHandler.h"
#include "machine_control/tests/MACTestSupport.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/MSBI/CMsgEnterProductionTestMode.h"
#include "runtime/MSBI/CMsgPTStatus.h"
#include "runtime/MSBI/CMsgPTUserConfirmed.h"
#include "runtime/MSBI/CMsgSrcCommand.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/tests/MSBTestSupport.h"
#include "service_mode/SRC/CSRCMGR.h"
#include "service_mode/SRC/CSRMIOAdapter.h"
#include "service_mode/SRC/CServiceCommandListener.h"
#include "service_mode/SRC/CServiceModeMaster.h"
#include "service_mode/SRC/CServiceTestMaster.h"
#include "service_mode/SRC/SRCTraceZone.h"
#include "service_mode/SRCI/IPTCModeChecker.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace SRCSubsystem
{

const char* const EXAMPLE = R"(<?xml version="1.0"?>
<OBJECT>
<TestConfiguration ID="1 "  VERSION="0 ">
  <MainMode TYPE="IdlePAM">
    <ModeName>"IdlePAM"</ModeName>
    <TestSchritte SIZE="3 ">
      <Element TYPE="TestMainMotor">
        <Enabled>1 </Enabled>
      </Element>
      <Element TYPE="TestStartStopUnit">
        <Enabled>0 </Enabled>
      </Element>
      <Element TYPE="CalibrateMainMotor">
        <Enabled>1 </Enabled>
      </Element>
    </TestSchritte>
  </MainMode>
</TestConfiguration>
</OBJECT>
)";

// The configuration with the home and the three steps' names and Enabled flags.
std::string configuration(const std::string& home, const std::vector<std::string>& steps,
                          const std::vector<int>& enabled)
{
    std::string text = "<?xml version=\"1.0\"?>\n<OBJECT>\n<TestConfiguration ID=\"1 \"  "
                       "VERSION=\"0 \">\n  <MainMode TYPE=\"" +
                       home + "\">\n    <ModeName>\"" + home +
                       "\"</ModeName>\n    <TestSchritte SIZE=\"" + std::to_string(steps.size()) +
                       " \">\n";
    for (size_t i = 0; i < steps.size(); ++i)
        text += "      <Element TYPE=\"" + steps[i] + "\">\n        <Enabled>" +
                std::to_string(enabled[i]) + " </Enabled>\n      </Element>\n";
    return text + "    </TestSchritte>\n  </MainMode>\n</TestConfiguration>\n</OBJECT>\n";
}

// The start-up investigation's side of the preferred-mode question.
class CAnswers : public SRCI::IPTCPreferredModeCB
{
public:
    void preferredMode(bool found, SYMI::ESYMISubModes subMode, SYMI::ERunModes runMode) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.push_back(std::string(found ? "true" : "false") + " " + std::to_string(subMode) +
                            " " + SYMI::getRunModeName(runMode, {}));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_answers, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_answers;
};

// The UART point, with the baud rate it was configured with.
class CUart : public IOPITest::CFakeUartDevice
{
public:
    bool configure(const IOPI::CUartSettings* settings) override
    {
        baudRate = settings->getBaudRate();
        return true;
    }
    std::atomic<int32_t> baudRate{0};
};

class SRCSubsystemTest : public MSBTest::CBusFixture
{
protected:
    void SetUp() override
    {
        CBusFixture::SetUp();
        m_fileAccess.emplace();
        SRC::traceZone.setLevel(TCSI::eInfo);
        m_recorder.onMessage = [this](MSBI::IMsg& message) { record(message); };
        for (int id : {MSBI::CMsgPTStatus::ID, MSBI::CMsgEnterProductionTestMode::ID,
                       MSBI::CMsgSrcResponse::ID})
            m_recorder.setSubscription(id, true);
        registerHandler(m_recorder);
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(SRC::CSRMIOAdapter::POINT_NAME, &m_uart);

        m_srcManager = new SRC::CSRCMGR();
        SYMI::registerThreadOwner(m_srcManager);
        SRCI::ISRCMGR::setInstance(m_srcManager);
        m_src = std::make_unique<MSGITest::CThreadRunner>(m_srcManager->getThread());
    }

    void TearDown() override
    {
        if (m_booted && !m_terminated)
            terminate();
        m_src.reset();
        delete m_srcManager;
        m_recorder.unregisterFromMsgBus();
        IOPI::IIOPointMGR::deleteInstance();
        SRC::traceZone.resetLevel();
        m_fileAccess.reset();
        CBusFixture::TearDown();
    }

    void writeConfiguration(const std::string& text)
    {
        m_folder.write("AppData/V/PC_CARD/PTConfig.xml", text);
    }

    // The boot phases up to calibration (which reads the configuration file).
    void boot()
    {
        onSrc([this] {
            m_srcManager->doCreateSubSystem();
            ASSERT_TRUE(m_srcManager->doResolveRelations());
            ASSERT_TRUE(m_srcManager->doReadConfiguration());
        });
        ASSERT_EQ("at once",
                  step([this](SYMI::CStepTokenPtr t) { m_srcManager->doInitialize(t); }));
        ASSERT_EQ("at once", step([this](SYMI::CStepTokenPtr t) { m_srcManager->doCalibrate(t); }));
        m_booted = true;
    }

    // Runs the phase with a fresh token on the service thread; how the token ended.
    std::string step(const std::function<void(SYMI::CStepTokenPtr)>& phase)
    {
        m_callbacks.push_back(std::make_unique<MSBTest::CStepCB>());
        MSBTest::CStepCB& callback = *m_callbacks.back();
        bool atOnce = false;
        onSrc([&] {
            {
                SYMI::CStepTokenPtr token(new SYMI::CStepToken(&callback));
                phase(token);
            }
            atOnce = callback.done.load() == 1;
        });
        OXF::waitAllIdle();
        if (callback.failed.load() != 0)
            return "failed";
        if (callback.done.load() != 1)
            return "held";
        return atOnce ? "at once" : "later";
    }

    // A run-mode entry as the system manager makes it: the entry, then the start of every
    // manager. The entry's token.
    std::string enter(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
    {
        const std::string entry = step([this, runMode, subMode](SYMI::CStepTokenPtr t) {
            m_srcManager->doEnterRunMode(runMode, subMode, t);
        });
        onSrc([this] { m_srcManager->doStart(); });
        OXF::waitAllIdle();
        return entry;
    }

    // A later change: the preparation, then the entry.
    std::string change(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
    {
        const std::string prepare = step([this, runMode, subMode](SYMI::CStepTokenPtr t) {
            m_srcManager->doPrepareModeChange(runMode, subMode, t);
        });
        return prepare == "at once" ? enter(runMode, subMode) : "prepare " + prepare;
    }

    std::string terminate()
    {
        const std::string prepared =
            step([this](SYMI::CStepTokenPtr t) { m_srcManager->doPrepareTerminate(t); });
        m_masterFinal = master().getCurrentStateName();
        m_testMasterFinal = testMaster().getCurrentStateName();
        onSrc([this] { m_srcManager->doTerminate(); });
        m_terminated = true;
        return prepared;
    }

    void send(MSBI::IMsg* message)
    {
        bus().sendMsg(message);
        OXF::waitAllIdle();
    }

    void onSrc(std::function<void()> fn) { m_src->run(std::move(fn)); }

    SRC::CServiceModeMaster& master() { return *m_srcManager->getModeMaster(); }
    SRC::CServiceTestMaster& testMaster() { return *master().getTestMaster(); }
    SRC::CServiceCommandListener& listener() { return *m_srcManager->getCommandListener(); }

    std::vector<std::string> takeBus()
    {
        std::lock_guard<std::mutex> lock(m_busMutex);
        return std::exchange(m_bus, {});
    }

    // The SRC zone's lines without their head.
    std::vector<std::string> takeTrace()
    {
        std::vector<std::string> texts;
        for (const std::string& line : m_trace.take("SRC"))
            texts.push_back(line.substr(line.find(": ") + 2));
        return texts;
    }

    std::vector<std::string> ask()
    {
        onSrc([this] { master().getPreferredMode(&m_answers); });
        OXF::waitAllIdle();
        return m_answers.take();
    }

    WinTestFolder m_folder;
    std::optional<MACTest::CHostFileAccess> m_fileAccess;
    SRCTest::CTraceLines m_trace;
    CUart m_uart;
    CAnswers m_answers;
    SRC::CSRCMGR* m_srcManager = nullptr;
    std::string m_masterFinal;
    std::string m_testMasterFinal;

private:
    void record(MSBI::IMsg& message)
    {
        std::string text;
        if (auto* status = dynamic_cast<MSBI::CMsgPTStatus*>(&message))
            text = "status " + std::to_string(status->getTest()) + " " +
                   std::to_string(status->isEnabled() ? 1 : 0) + " " +
                   std::to_string(status->getStatus());
        else if (auto* request = dynamic_cast<MSBI::CMsgEnterProductionTestMode*>(&message))
            text = "request " + std::to_string(request->getSubMode());
        else if (auto* response = dynamic_cast<MSBI::CMsgSrcResponse*>(&message))
            text = "response " + std::to_string(response->getResponse());
        std::lock_guard<std::mutex> lock(m_busMutex);
        m_bus.push_back(text);
    }

    MSBTest::CBusLog m_busLog;
    MSBTest::CLogHandler m_recorder{"recorder", m_busLog};
    std::mutex m_busMutex;
    std::vector<std::string> m_bus;
    std::unique_ptr<MSGITest::CThreadRunner> m_src;
    std::vector<std::unique_ptr<MSBTest::CStepCB>> m_callbacks;
    bool m_booted = false;
    bool m_terminated = false;
};

using Lines = std::vector<std::string>;

TEST_F(SRCSubsystemTest, WithoutAFileTheAnswerIsNotFoundAndEveryStateAnswers)
{
    boot();
    EXPECT_EQ(Lines{"false 0 ProductionTest"}, ask());
    EXPECT_STREQ("initialized", master().getCurrentStateName());
    EXPECT_STREQ("uninitialized", testMaster().getCurrentStateName());

    // Service's home is Idle, and the start-up question is answered there too.
    EXPECT_EQ("later", enter(SYMI::Service, SYMI::Idle));
    EXPECT_STREQ("inService", master().getCurrentStateName());
    EXPECT_EQ(Lines{"true 1 ProductionTest"}, ask());
    EXPECT_TRUE(takeBus().empty());
}

TEST_F(SRCSubsystemTest, TheHomeEntryEndsInItsStateAndPublishesEveryStepAfterTheStart)
{
    writeConfiguration(EXAMPLE);
    boot();
    EXPECT_EQ(Lines{"true 2 ProductionTest"}, ask());

    // The token is released by the transition, after the phase call returned.
    EXPECT_EQ("later", step([this](SYMI::CStepTokenPtr t) {
                  m_srcManager->doEnterRunMode(SYMI::ProductionTest, SYMI::IdlePAM, t);
              }));
    EXPECT_STREQ("inPamTest", master().getCurrentStateName());
    EXPECT_TRUE(takeBus().empty());
    onSrc([this] { m_srcManager->doStart(); });
    OXF::waitAllIdle();
    EXPECT_EQ((Lines{"status 77 1 0", "status 79 0 0", "status 76 1 0"}), takeBus());
    EXPECT_STREQ("inPamTest", master().getCurrentStateName());
    EXPECT_STREQ("ready", testMaster().getCurrentStateName());
}

TEST_F(SRCSubsystemTest, ConfirmationsWalkTheEnabledStepsAndReturnHome)
{
    writeConfiguration(EXAMPLE);
    boot();
    struct SCase
    {
        SYMI::ESYMISubModes entered;
        int32_t confirmation;
        Lines expected;
    };
    const SCase cases[] = {
        // OK on the first step skips the disabled one.
        {SYMI::TestMainMotor, 0, {"request 76"}},
        // OK on the last step goes home, where the results are shown.
        {SYMI::CalibrateMainMotor, 0, {"request 2"}},
        {SYMI::IdlePAM, -1, {"status 77 1 1", "status 79 0 0", "status 76 1 1"}},
        // The publication left the walk past the last step: a test that is no step of the file
        // records and asks for nothing.
        {SYMI::TestDurationRun, 0, {}},
        // Cancel goes home at once; any value but OK cancels.
        {SYMI::TestMainMotor, 1, {"request 2"}},
        {SYMI::TestMainMotor, 7, {"request 2"}},
        {SYMI::IdlePAM, -1, {"status 77 1 2", "status 79 0 0", "status 76 1 1"}},
    };
    EXPECT_EQ("later", enter(SYMI::ProductionTest, SYMI::IdlePAM));
    takeBus();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.entered) + " " + std::to_string(c.confirmation));
        EXPECT_EQ("later", change(SYMI::ProductionTest, c.entered));
        if (c.confirmation >= 0)
        {
            EXPECT_STREQ("inTestMode", master().getCurrentStateName());
            send(new MSBI::CMsgPTUserConfirmed(c.confirmation));
        }
        EXPECT_EQ(c.expected, takeBus());
    }
}

TEST_F(SRCSubsystemTest, AfterServiceACancelledStepAsksForIdleWhichEndsInService)
{
    writeConfiguration(EXAMPLE);
    boot();
    EXPECT_EQ("later", enter(SYMI::Service, SYMI::Idle));
    EXPECT_EQ(SYMI::Idle, master().getHomeSubMode());

    // In Service a confirmation records nothing and asks for nothing.
    EXPECT_EQ("later", change(SYMI::Service, SYMI::TestMainMotor));
    send(new MSBI::CMsgPTUserConfirmed(0));
    EXPECT_TRUE(takeBus().empty());

    EXPECT_EQ("later", change(SYMI::ProductionTest, SYMI::TestMainMotor));
    send(new MSBI::CMsgPTUserConfirmed(1));
    EXPECT_EQ(Lines{"request 1"}, takeBus());
    EXPECT_EQ("later", change(SYMI::ProductionTest, SYMI::Idle));
    EXPECT_STREQ("inService", master().getCurrentStateName());
}

TEST_F(SRCSubsystemTest, EntriesThatAreNoStatesCompleteAtOnce)
{
    writeConfiguration(EXAMPLE);
    boot();
    takeTrace();
    struct SCase
    {
        SYMI::ERunModes runMode;
        SYMI::ESYMISubModes subMode;
        std::string token;
        std::string state;
    };
    const SCase cases[] = {
        {SYMI::Setup, SYMI::UploadSoftware, "later", "inTestMode"},
        {SYMI::Setup, SYMI::AVSpeaker, "at once", "initialized"},
        {SYMI::Service, SYMI::Default, "at once", "initialized"},
        {SYMI::ProductionTest, SYMI::Default, "at once", "initialized"},
        {SYMI::Service, SYMI::IdleProduction, "at once", "initialized"},
        {SYMI::Sewing, SYMI::Default, "at once", "initialized"},
        {SYMI::Embroidery, SYMI::Default, "at once", "initialized"},
        {SYMI::UICalibration, SYMI::Default, "at once", "initialized"},
    };
    bool first = true;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(SYMI::getRunModeName(c.runMode, c.subMode));
        EXPECT_EQ(c.token, first ? enter(c.runMode, c.subMode) : change(c.runMode, c.subMode));
        EXPECT_STREQ(c.state.c_str(), master().getCurrentStateName());
        first = false;
    }
    // The test master was entered in Setup; Service/IdleProduction is refused with a warning.
    EXPECT_EQ((Lines{"CServiceTestMaster: enters Setup::UploadSoftware",
                     "CServiceModeMaster: Service::IdleProduction is no service mode; nothing "
                     "entered"}),
              takeTrace());
    EXPECT_TRUE(takeBus().empty());
}

// A start in UploadSoftware is the software update, which fails on a machine without an update
// image; the sub-modes after it are not the update: a start in the buttonhole calibration (a
// Setup sub-mode handed to nobody here) and in a Service test answers nothing from the test
// master and traces nothing.
TEST_F(SRCSubsystemTest, TheUpdateSubModeIsForgottenAtTheNextModeChange)
{
    writeConfiguration(EXAMPLE);
    boot();
    EXPECT_EQ("at once", enter(SYMI::Setup, SYMI::Idle));
    EXPECT_EQ("later", change(SYMI::Setup, SYMI::UploadSoftware));
    takeTrace();
    const auto start = [this] {
        send(new MSBI::CMsgSrcCommand(MSBI::CMsgSrcCommand::eStart));
        OXF::stepMs(2 * SRC::CServiceTestMaster::UPDATE_CHECK_MS);
        OXF::waitAllIdle();
    };
    start();
    EXPECT_EQ((Lines{"response 1", "response 4"}), takeBus());
    const Lines traced = takeTrace();
    ASSERT_EQ(1u, traced.size());
    EXPECT_EQ(0u, traced[0].find("CServiceTestMaster: software update failed: ")) << traced[0];

    const struct
    {
        SYMI::ERunModes runMode;
        SYMI::ESYMISubModes subMode;
    } after[] = {{SYMI::Setup, SYMI::CalibrationButtonhole},
                 {SYMI::Setup, SYMI::Idle},
                 {SYMI::Setup, SYMI::CalibrationButtonhole},
                 {SYMI::Service, SYMI::TestMainMotor}};
    for (const auto& mode : after)
    {
        SCOPED_TRACE(SYMI::getRunModeName(mode.runMode, mode.subMode));
        static_cast<void>(change(mode.runMode, mode.subMode));
        takeTrace();
        start();
        // Idle takes no start (the listener is off there); the others run a test of their own.
        EXPECT_STREQ(mode.subMode == SYMI::Idle ? "ready" : "running",
                     testMaster().getCurrentStateName());
        EXPECT_TRUE(takeBus().empty());
        EXPECT_TRUE(takeTrace().empty());
    }
}

TEST_F(SRCSubsystemTest, AStepThatNamesNoSubModeEndsThePublicationWithAWarning)
{
    writeConfiguration(configuration(
        "IdleProduction", {"TestMainMotor", "ThreadRegulator", "CalibrateMainMotor"}, {1, 1, 1}));
    boot();
    takeTrace();
    EXPECT_EQ("later", enter(SYMI::ProductionTest, SYMI::IdleProduction));
    EXPECT_STREQ("inProductionTest", master().getCurrentStateName());
    EXPECT_EQ(Lines{"status 77 1 0"}, takeBus());
    EXPECT_EQ(Lines{"CServiceModeMaster: production-test step ThreadRegulator names no sub-mode; "
                    "the status publication ends there"},
              takeTrace());
}

TEST_F(SRCSubsystemTest, AHomeThatNamesNoSubModePublishesNothing)
{
    writeConfiguration(configuration("IdleProdution", {"TestMainMotor"}, {1}));
    boot();
    EXPECT_EQ(Lines{"false 0 ProductionTest"}, ask());
    takeTrace();
    // The machine controller may still be asked for production test from the pages.
    EXPECT_EQ("later", enter(SYMI::ProductionTest, SYMI::IdleCover));
    EXPECT_STREQ("inCoverTest", master().getCurrentStateName());
    EXPECT_TRUE(takeBus().empty());
    EXPECT_EQ(Lines{"CServiceModeMaster: production-test home IdleProdution names no sub-mode; "
                    "no status published"},
              takeTrace());
}

TEST_F(SRCSubsystemTest, TerminationCompletesAfterBothStatechartsTookTheirTransitions)
{
    writeConfiguration(EXAMPLE);
    boot();
    EXPECT_EQ("later", enter(SYMI::ProductionTest, SYMI::TestMainMotor));
    send(new MSBI::CMsgSrcCommand(MSBI::CMsgSrcCommand::eStart));
    EXPECT_STREQ("running", testMaster().getCurrentStateName());
    EXPECT_EQ("later", terminate());
    EXPECT_EQ("ROOT.state_66", m_masterFinal);
    EXPECT_EQ("ROOT.state_13", m_testMasterFinal);
}

TEST_F(SRCSubsystemTest, TheTestMasterFollowsStartAndStopOnlyWhileTheKeysAreOn)
{
    writeConfiguration(configuration("IdleProduction", {"TestMainMotor"}, {1}));
    boot();
    // Before the first entry nothing moves the test master.
    onSrc([this] { master().startTest(); });
    OXF::waitAllIdle();
    EXPECT_STREQ("uninitialized", testMaster().getCurrentStateName());

    struct SCase
    {
        int32_t command;
        const char* state;
    };
    EXPECT_EQ("later", enter(SYMI::ProductionTest, SYMI::IdleProduction));
    EXPECT_FALSE(listener().areKeysEnabled());
    send(new MSBI::CMsgSrcCommand(MSBI::CMsgSrcCommand::eStart));
    EXPECT_STREQ("ready", testMaster().getCurrentStateName());

    EXPECT_EQ("later", change(SYMI::ProductionTest, SYMI::TestMainMotor));
    EXPECT_TRUE(listener().areKeysEnabled());
    const SCase cases[] = {
        {MSBI::CMsgSrcCommand::eStart, "running"},
        {MSBI::CMsgSrcCommand::eStep, "ready"},
        {MSBI::CMsgSrcCommand::eStop, "ready"},
        {MSBI::CMsgSrcCommand::eStart, "running"},
        {5, "running"},
        {MSBI::CMsgSrcCommand::eStop, "ready"},
    };
    for (const SCase& c : cases)
    {
        send(new MSBI::CMsgSrcCommand(c.command));
        EXPECT_STREQ(c.state, testMaster().getCurrentStateName()) << c.command;
    }
    // A mode change stops a running test and leaves the test master until the next start.
    send(new MSBI::CMsgSrcCommand(MSBI::CMsgSrcCommand::eStart));
    EXPECT_EQ("at once", step([this](SYMI::CStepTokenPtr t) {
                  m_srcManager->doPrepareModeChange(SYMI::Sewing, SYMI::Default, t);
              }));
    EXPECT_STREQ("uninitialized", testMaster().getCurrentStateName());
    EXPECT_FALSE(listener().areKeysEnabled());
}

TEST_F(SRCSubsystemTest, KeysAndTheSafetyStateReachTheTestMasterAsCodes)
{
    boot();
    EXPECT_EQ("later", enter(SYMI::Service, SYMI::Idle));
    EXPECT_EQ("later", change(SYMI::Service, SYMI::TestMainMotor));
    VFM::CKeyCodeHandler& keys = *listener().getKeyCodeHandler();
    // Entering a test sub-mode again, or sub-mode 0, registers nothing more.
    onSrc([this] {
        listener().enterRunMode(SYMI::Service, SYMI::TestStartStopUnit, {});
        listener().enterRunMode(SYMI::Setup, SYMI::Default, {});
    });
    EXPECT_EQ(1u, keys.getCallbackCount(6));
    EXPECT_EQ(1u, keys.getCallbackCount(7));
    takeTrace();

    onSrc([&keys] {
        for (int code : {6, 7, 32, 33})
            keys.callVirtualFunction(code);
    });
    // The main drive's requests to the security, sent from a framework thread.
    for (bool activate : {true, false})
    {
        onBusThread([activate] { USSI::CMsgUSSSet::CMsgUSSSetSender().send(activate); });
        OXF::waitAllIdle();
    }
    EXPECT_EQ(
        (Lines{"CServiceTestMaster: service command 6", "CServiceTestMaster: service command 7",
               "CServiceTestMaster: service command 32", "CServiceTestMaster: service command 33",
               "CServiceTestMaster: service command 29", "CServiceTestMaster: service command 13"}),
        takeTrace());

    // The idle sub-modes switch the keys off.
    onSrc([this] { listener().enterRunMode(SYMI::ProductionTest, SYMI::IdleCover, {}); });
    EXPECT_FALSE(listener().areKeysEnabled());
    EXPECT_EQ(0u, keys.getCallbackCount(6));
}

TEST_F(SRCSubsystemTest, TheSerialLinkIsMadeOnceForProductionTestOnly)
{
    writeConfiguration(configuration("IdleProduction", {"TestMainMotor"}, {1}));
    boot();
    EXPECT_EQ("later", enter(SYMI::ProductionTest, SYMI::TestMainMotor));
    SRC::CSRMIOAdapter* adapter = testMaster().getUartAdapter();
    ASSERT_NE(nullptr, adapter);
    EXPECT_EQ(19200, m_uart.baudRate.load());
    EXPECT_EQ(1, m_uart.opens.load());
    EXPECT_EQ(1, m_uart.activations.load());
    EXPECT_EQ(adapter, m_uart.callback);
    m_uart.writer.write("x", 1);
    EXPECT_TRUE(adapter->getSentFlag().isSignalled());

    EXPECT_EQ("later", change(SYMI::ProductionTest, SYMI::IdleProduction));
    EXPECT_EQ("later", change(SYMI::ProductionTest, SYMI::TestStartStopUnit));
    EXPECT_EQ(adapter, testMaster().getUartAdapter());
    EXPECT_EQ(1, m_uart.opens.load());

    terminate();
    EXPECT_EQ(1, m_uart.deactivations.load());
    EXPECT_EQ(nullptr, m_uart.callback);
}

TEST_F(SRCSubsystemTest, ServiceMakesNoSerialLinkAndAMissingPointIsTraced)
{
    writeConfiguration(configuration("IdleProduction", {"TestMainMotor"}, {1}));
    boot();
    EXPECT_EQ("later", enter(SYMI::Service, SYMI::Idle));
    EXPECT_EQ("later", change(SYMI::Service, SYMI::TestMainMotor));
    EXPECT_EQ(nullptr, testMaster().getUartAdapter());
    EXPECT_EQ(0, m_uart.opens.load());

    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint(SRC::CSRMIOAdapter::POINT_NAME);
    EXPECT_EQ("later", change(SYMI::ProductionTest, SYMI::IdleProduction));
    takeTrace();
    EXPECT_EQ("later", change(SYMI::ProductionTest, SYMI::TestMainMotor));
    EXPECT_EQ(nullptr, testMaster().getUartAdapter());
    EXPECT_EQ((Lines{"CServiceTestMaster: enters ProductionTest::TestMainMotor",
                     "CSRMIOAdapter: no UART point eUART_Embroidery; the test runs without the "
                     "serial link"}),
              takeTrace());
}

// A termination while the machine still boots (before the statecharts were started) has
// nothing to wait for.
TEST_F(SRCSubsystemTest, ATerminationBeforeTheStartCompletesAtOnce)
{
    onSrc([this] { m_srcManager->doCreateSubSystem(); });
    EXPECT_EQ("at once",
              step([this](SYMI::CStepTokenPtr t) { m_srcManager->doPrepareTerminate(t); }));
    onSrc([this] { m_srcManager->doTerminate(); });
}

} // namespace SRCSubsystem
