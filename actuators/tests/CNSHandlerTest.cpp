// The console stepper handler on its own thread in virtual time, over a fake stepper (its log
// shows each executed distance; it completes every motion at once unless a test holds it) and a
// calibration script from a start-up archive made by zip: the first report without a position
// and the calibrated one, the overrun the script reports and one that comes outside a
// calibration, moves queued behind a calibration and a calibration that aborts a move, failing
// calibrations at boot and later, moves to the reported position and outside the range.
#include "actuators/CNSI/CMsgCNSCalibrate.h"
#include "actuators/CNSI/CMsgCNSStateChanged.h"
#include "actuators/CNSI/CMsgCNSStepperMoveToPosition.h"
#include "actuators/CNSI/CNSIRegistration.h"
#include "actuators/CNSKR7/CCNSHandler.h"
#include "actuators/tests/StepperCalibrationFixture.h"
#include "actuators/tests/StepperTestSupport.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/MSGI/CMsgValue.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/IManagerCB.h"
#include "scripts/tests/CMDITestSupport.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/IException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace CNSHandler
{

using namespace CMDITest;
using CNSKR7::CCNSHandler;
using MSGITest::CTestThread;

class CPhase : public SYMI::IManagerCB
{
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

// The positions of the state reports, "null" for none, joined by blanks.
class CStateProbe : public CNSI::CMsgCNSStateChanged::CMsgCNSStateChangedReceiver
{
public:
    void receive(const CNSI::CMsgCNSStateChanged& report) override
    {
        const PARI::CNullableValue<int32_t> position = report.getPositionSteps();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += (m_text.empty() ? "" : " ") +
                  (position.isNull() ? std::string("null") : std::to_string(position.getValue()));
    }
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_text, {});
    }

private:
    std::mutex m_mutex;
    std::string m_text;
};

struct CRequests
{
    CNSI::CMsgCNSStepperMoveToPosition::CMsgCNSStepperMoveToPositionSender move;
    CNSI::CMsgCNSCalibrate::CMsgCNSCalibrateSender calibrate;
    MSGI::CMsgValue::CMsgValueSender value;
};

// A calibration script: a logged step with the outcomes, a wait when asked, then the overrun.
std::string calibrationScript(const std::string& outcome, const std::string& overrun,
                              int32_t waitMs = 0)
{
    std::string commands = step("calibrating", outcome);
    int count = 1;
    if (waitMs > 0)
    {
        commands += wait(waitMs);
        ++count;
    }
    if (!overrun.empty())
    {
        commands += element("CCmdSetVariable", "<Name>\"CNSCalibrationOverrun\"</Name><Value>" +
                                                   overrun + "</Value>") +
                    element("CCmdSendVariable", "<Name>\"CNSCalibrationOverrun\"</Name>");
        count += 2;
    }
    return script(commands, count);
}

class CNSHandlerTest : public StepperTest::CCalibrationFixture
{
protected:
    void SetUp() override
    {
        CCalibrationFixture::SetUp();
        CNSI::registerMessageCreators();
        CNSI::CMsgCNSStateChanged::resetLastMessage();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CCNSHandler::STEPPER_NAME, &m_stepper);
        m_cns = std::make_unique<CTestThread>("CNS", 1);
        m_others = std::make_unique<CTestThread>("Others", 20);
        m_others->run([this] {
            m_requests = std::make_unique<CRequests>();
            m_probe = std::make_unique<CStateProbe>();
        });
    }

    void TearDown() override
    {
        m_cns->run([this] { m_handler.reset(); });
        m_others->run([this] {
            m_requests.reset();
            m_probe.reset();
        });
        OXF::waitAllIdle();
        m_cns.reset();
        m_others.reset();
        IOPI::IIOPointMGR::deleteInstance();
        CNSI::CMsgCNSStateChanged::resetLastMessage();
        CCalibrationFixture::TearDown();
    }

    void calibrationArchive(const std::string& text)
    {
        startupArchive("_action_calibratecnshandler.xml", text);
    }

    bool configure()
    {
        bool taken = false;
        m_cns->run([&] {
            m_handler = std::make_unique<CCNSHandler>(m_cns->get());
            taken = StepperTest::readConfiguration(
                        StepperTest::dataFile("V/CNSKR7_CCNSHandler1.xml"), *m_handler) &&
                    m_handler->configure();
        });
        settle();
        return taken;
    }

    void request(const std::function<void(CRequests&)>& send)
    {
        m_others->run([&] { send(*m_requests); });
        settle();
    }
    void moveTo(int32_t steps)
    {
        request([steps](CRequests& r) { static_cast<void>(r.move.send(steps)); });
    }
    void calibrateByMessage()
    {
        request([](CRequests& r) { static_cast<void>(r.calibrate.send()); });
    }
    // Calibrates at boot: the phase's outcome.
    void bootCalibration(CPhase& phase)
    {
        m_cns->run(
            [&] { m_handler->calibrate(SYMI::CStepTokenPtr(new SYMI::CStepToken(&phase))); });
        settle();
    }

    std::string moves()
    {
        std::string text;
        for (const std::string& line : m_stepper.takeLog())
        {
            if (line.rfind("execute ", 0) == 0)
                text += (text.empty() ? "" : " ") + line.substr(8);
        }
        return text;
    }
    // The stepper's held motion ends.
    void finishMotion()
    {
        IOPI::IInterruptCB* done = nullptr;
        m_cns->run([&] { done = std::exchange(m_stepper.pendingDone, nullptr); });
        ASSERT_NE(done, nullptr) << "no motion held";
        m_cns->run([done] { done->onInterrupt(); });
        settle();
    }
    int32_t position()
    {
        int32_t value = 0;
        m_cns->run([&] { value = m_handler->getPosition(); });
        return value;
    }

    IOPITest::CFakeStepper m_stepper;
    std::unique_ptr<CTestThread> m_cns;
    std::unique_ptr<CTestThread> m_others;
    std::unique_ptr<CCNSHandler> m_handler;
    std::unique_ptr<CRequests> m_requests;
    std::unique_ptr<CStateProbe> m_probe;
};

TEST_F(CNSHandlerTest, TheBootCalibrationHoldsThePhaseUntilItsScriptEndsAndTakesTheOverrun)
{
    struct Case
    {
        const char* overrun;
        const char* report;
    };
    // StepPositionAfterCalibration 100 minus the overrun cut toward zero.
    const Case cases[] = {{"", "100"}, {"3.7", "97"}, {"-2.9", "102"}};
    for (const Case& c : cases)
    {
        calibrationArchive(calibrationScript("S", c.overrun, 100));
        ASSERT_TRUE(configure());
        EXPECT_EQ(m_probe->take(), "null") << "the first report has no position";
        CPhase phase;
        bootCalibration(phase);
        EXPECT_EQ(moves(), "0") << "the move that loads the Calibrate strategy";
        EXPECT_EQ(m_stepper.strategy->getStrategyName(), "Calibrate");
        EXPECT_EQ(phase.done.load(), 0) << "held while the script runs";
        OXF::stepMs(100);
        settle();
        EXPECT_EQ(phase.done.load(), 1) << c.overrun;
        EXPECT_EQ(m_probe->take(), c.report) << c.overrun;
        EXPECT_EQ(CLog::take(), "calibrating");
        m_cns->run([this] { m_handler.reset(); });
        MSGI::CMsgPtr<CNSI::CMsgCNSStateChanged> last;
        CNSI::CMsgCNSStateChanged::getLastMessage(last);
        EXPECT_TRUE(last.isNull()) << "a handler that went leaves no report of its position";
    }
}

TEST_F(CNSHandlerTest, TheCalibrationsOverrunCorrectsItsReportWhetherItComesBeforeOrAfterIt)
{
    // At boot the calibration's script sends its overrun before messaging has started: the
    // value waits, the calibration's report of 100 waits behind it, and the handler takes the
    // value only after it has reported. Either way the last report is 100 - 3 (3.7 cut) = 97;
    // afterwards an overrun is one outside a calibration again: position, no report.
    struct Case
    {
        bool waitsForMessaging;
        const char* reports;
    };
    const Case cases[] = {{false, "97"}, {true, "100 97"}};
    for (const Case& c : cases)
    {
        calibrationArchive(calibrationScript("S", "3.7"));
        ASSERT_TRUE(configure());
        EXPECT_EQ(m_probe->take(), "null");
        if (c.waitsForMessaging)
            MSGI::CPendingMessages::getInstance().resetForTest();
        CPhase phase;
        bootCalibration(phase);
        EXPECT_EQ(phase.done.load(), 1);
        if (c.waitsForMessaging)
        {
            EXPECT_EQ(m_probe->take(), "");
            MSGI::startMessaging();
            settle();
        }
        EXPECT_EQ(m_probe->take(), c.reports) << c.waitsForMessaging;
        EXPECT_EQ(position(), 97);
        MSGI::CMsgPtr<CNSI::CMsgCNSStateChanged> last;
        CNSI::CMsgCNSStateChanged::getLastMessage(last);
        ASSERT_FALSE(last.isNull());
        EXPECT_EQ(last->getPositionSteps().getValue(), 97) << c.waitsForMessaging;

        request(
            [](CRequests& r) { static_cast<void>(r.value.send("CNSCalibrationOverrun", 10.0)); });
        EXPECT_EQ(position(), 90);
        EXPECT_EQ(m_probe->take(), "");
        m_cns->run([this] { m_handler.reset(); });
    }
}

TEST_F(CNSHandlerTest, ALateOverrunCorrectsThePositionOfTheMoveMadeAfterTheCalibration)
{
    // A move to 300 waits behind the calibration; the overrun 3 waits for messaging, so the
    // move goes 200 steps from the uncorrected 100 and the stepper stands at 97 + 200 = 297.
    calibrationArchive(calibrationScript("S", "3"));
    ASSERT_TRUE(configure());
    m_probe->take();
    m_stepper.completeAtOnce = false;
    calibrateByMessage();
    moveTo(300);
    MSGI::CPendingMessages::getInstance().resetForTest();
    m_stepper.completeAtOnce = true;
    // The move that loads the strategy ends; the script sends its value, which waits.
    ASSERT_NO_FATAL_FAILURE(finishMotion());
    EXPECT_EQ(moves(), "0 200");
    // On the handler's thread, so that every waiting report is out before it takes the value.
    m_cns->run([] { MSGI::startMessaging(); });
    settle();
    EXPECT_EQ(m_probe->take(), "100 300 297");
    EXPECT_EQ(position(), 297);
}

TEST_F(CNSHandlerTest, AnOverrunOutsideACalibrationSetsThePositionWithoutAReport)
{
    calibrationArchive(calibrationScript("S", ""));
    ASSERT_TRUE(configure());
    calibrateByMessage();
    EXPECT_EQ(moves(), "0");
    EXPECT_EQ(m_probe->take(), "null 100");
    request([](CRequests& r) { static_cast<void>(r.value.send("CNSCalibrationOverrun", -20.0)); });
    request([](CRequests& r) { static_cast<void>(r.value.send("OtherValue", 50.0)); });
    EXPECT_EQ(position(), 120);
    EXPECT_EQ(m_probe->take(), "");
    // A move to where the stepper stands now makes no command and no report; one between the
    // range end 1000 and the stop reaches the stepper unchanged.
    moveTo(120);
    EXPECT_EQ(moves(), "");
    EXPECT_EQ(m_probe->take(), "");
    moveTo(1030);
    EXPECT_EQ(moves(), "910");
    EXPECT_EQ(m_probe->take(), "1030");
}

// A request while a move runs goes behind it, also one back to where that move started: the
// handler's position is the one the last finished move reached (it still reads the start), so
// only an idle stepper skips a request for it as one for where it stands.
TEST_F(CNSHandlerTest, ARequestWhileAMoveRunsGoesBehindItEvenBackToItsStart)
{
    calibrationArchive(calibrationScript("S", ""));
    ASSERT_TRUE(configure());
    calibrateByMessage();
    moves();
    m_probe->take();
    struct SCase
    {
        int32_t second;
        const char* moves;
        const char* reports;
    };
    // From 100 to 300 (held), then the second request from there.
    const SCase cases[] = {{100, "200 -200", "300 100"}, {200, "200 -100", "300 200"}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.second);
        m_stepper.completeAtOnce = false;
        moveTo(300);
        moveTo(c.second);
        m_stepper.completeAtOnce = true;
        ASSERT_NO_FATAL_FAILURE(finishMotion());
        EXPECT_EQ(moves(), c.moves);
        EXPECT_EQ(m_probe->take(), c.reports);
        EXPECT_EQ(position(), c.second);
        moveTo(100);
        moves();
        m_probe->take();
    }
}

TEST_F(CNSHandlerTest, AMoveWaitsForTheCalibrationAndACalibrationAbortsAMove)
{
    calibrationArchive(calibrationScript("S", "5", 100));
    ASSERT_TRUE(configure());
    m_probe->take();
    calibrateByMessage();
    moveTo(300);
    EXPECT_EQ(moves(), "0") << "the move waits behind the running calibration";
    OXF::stepMs(100);
    settle();
    EXPECT_EQ(moves(), "205") << "from 95 after the calibration";
    EXPECT_EQ(m_probe->take(), "95 300");

    // A calibration while a move runs: the runner lets the move end, which then counts for
    // nothing (the calibration aborted it): no report, no position; the calibration follows.
    m_stepper.completeAtOnce = false;
    moveTo(600);
    EXPECT_EQ(moves(), "300");
    calibrationArchive(calibrationScript("S", ""));
    calibrateByMessage();
    m_stepper.completeAtOnce = true;
    ASSERT_NO_FATAL_FAILURE(finishMotion());
    EXPECT_EQ(moves(), "0");
    EXPECT_EQ(m_probe->take(), "100") << "the aborted move reports nothing";
}

TEST_F(CNSHandlerTest, AFailingCalibrationFailsTheBootAndLaterLeavesTheLastReport)
{
    calibrationArchive(calibrationScript("F", ""));
    ASSERT_TRUE(configure());
    CPhase phase;
    bootCalibration(phase);
    EXPECT_EQ(phase.failed.load(), 1);
    std::vector<EXMI::IException*> raised = EXMI::takeKeptExceptions();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(std::string(raised[0]->getText()),
              "the calibration of stConsole by startupscripts.zip|_action_calibratecnshandler.xml "
              "failed");
    for (EXMI::IException* kept : raised)
        delete kept;
    EXPECT_EQ(m_probe->take(), "null");

    // After the boot: a calibration that ends, then one that fails.
    calibrationArchive(calibrationScript("S", ""));
    calibrateByMessage();
    moveTo(250);
    EXPECT_EQ(m_probe->take(), "100 250");
    calibrationArchive(calibrationScript("F", ""));
    calibrateByMessage();
    EXPECT_EQ(m_probe->take(), "");
    EXPECT_TRUE(EXMI::takeKeptExceptions().empty());
    MSGI::CMsgPtr<CNSI::CMsgCNSStateChanged> last;
    CNSI::CMsgCNSStateChanged::getLastMessage(last);
    ASSERT_FALSE(last.isNull());
    EXPECT_EQ(last->getPositionSteps().getValue(), 250);
}

} // namespace CNSHandler
