// The thread tension handler on its own thread in virtual time, over a fake stepper that
// completes every motion at once unless told to hold it (its log shows each executed distance)
// and a calibration script from a start-up archive made by zip: the calibrate phase held until
// the script ends, the overrun and the regulator position it reports, a failing calibration, a
// tension the calibration overtakes applied once it has ended; tension requests approached from
// below and published after the last move, the minimal tension, the no-tension and full-tension
// modes, the adjustment's table path, raw and regulator moves, and requests that are ignored.
// The machine's configuration with the calibration of the set "TTA" (S_lo 100, S_hi 350) unless
// a test says otherwise.
#include "TTATestSupport.h"

#include "actuators/TTAI/CMsgTTAResetNoTension.h"
#include "actuators/TTAI/CMsgTTASetNoTension.h"
#include "actuators/TTAI/CMsgTTASetTension.h"
#include "actuators/TTAI/CMsgTTAStepperCalibrate.h"
#include "actuators/TTAI/CMsgTTAStepperMoveToPosition.h"
#include "actuators/TTAI/CMsgTTAStepperMoveToRegulatorPosition.h"
#include "actuators/TTAI/CMsgTTAStepperMoveToTension.h"
#include "actuators/TTAI/TTAIRegistration.h"
#include "actuators/TTAKR7/TTAKR7TraceZone.h"
#include "actuators/tests/StepperCalibrationFixture.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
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
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/IException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

namespace TTAHandler
{

using namespace CMDITest;
using MSGITest::CTestThread;
using TTAKR7::CTTAHandler;

// The calibrate phase's outcome.
class CPhase : public SYMI::IManagerCB
{
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

// What the sewing controller and the service scripts send.
struct CRequests
{
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender change;
    TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender position;
    TTAI::CMsgTTAStepperMoveToTension::CMsgTTAStepperMoveToTensionSender tension;
    TTAI::CMsgTTAStepperMoveToRegulatorPosition::CMsgTTAStepperMoveToRegulatorPositionSender
        regulator;
    TTAI::CMsgTTAStepperCalibrate::CMsgTTAStepperCalibrateSender calibrate;
    TTAI::CMsgTTASetTension::CMsgTTASetTensionSender code;
    TTAI::CMsgTTASetNoTension::CMsgTTASetNoTensionSender noTension;
    TTAI::CMsgTTAResetNoTension::CMsgTTAResetNoTensionSender resetNoTension;
    MSGI::CMsgValue::CMsgValueSender value;
    TTATest::CPublisher publisher;
};

// A calibration script: a logged step with the outcome, a wait when asked, then the values it
// reports.
std::string calibrationScript(const std::string& outcome, const std::string& overrun,
                              const std::string& regulator, int32_t waitMs = 0)
{
    std::string commands = step("calibrating", outcome);
    int count = 1;
    if (waitMs > 0)
    {
        commands += wait(waitMs);
        ++count;
    }
    for (const auto& [name, value] :
         {std::pair{std::string(CTTAHandler::OVERRUN_VALUE), overrun},
          std::pair{std::string(CTTAHandler::REGULATOR_VALUE), regulator}})
    {
        if (value.empty())
            continue;
        commands += element("CCmdSetVariable",
                            "<Name>\"" + name + "\"</Name><Value>" + value + "</Value>") +
                    element("CCmdSendVariable", "<Name>\"" + name + "\"</Name>");
        count += 2;
    }
    return script(commands, count);
}

class TTAHandlerTest : public StepperTest::CCalibrationFixture
{
protected:
    void SetUp() override
    {
        CCalibrationFixture::SetUp();
        TTAI::registerMessageCreators();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        TTAI::CMsgTTAStepperStateChanged::resetLastMessage();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CTTAHandler::STEPPER_NAME, &m_stepper);
        m_tta = std::make_unique<CTestThread>("TTA", 1);
        m_others = std::make_unique<CTestThread>("Others", 20);
        m_others->run([this] {
            m_requests = std::make_unique<CRequests>();
            m_probe = std::make_unique<TTATest::CProbe>();
        });
    }

    void TearDown() override
    {
        m_tta->run([this] { m_handler.reset(); });
        m_others->run([this] {
            m_requests.reset();
            m_probe.reset();
        });
        OXF::waitAllIdle();
        m_tta.reset();
        m_others.reset();
        IOPI::IIOPointMGR::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        TTAI::CMsgTTAStepperStateChanged::resetLastMessage();
        CCalibrationFixture::TearDown();
    }

    // The start-up archive with the calibration script (its container read again).
    void calibrationArchive(const std::string& text)
    {
        startupArchive("_action_calibratetta.xml", text);
    }

    bool configure(const std::string& xml = TTATest::machineConfiguration())
    {
        bool taken = false;
        m_tta->run([&] {
            m_handler = std::make_unique<CTTAHandler>(m_tta->get());
            taken = TTATest::readConfiguration(xml, *m_handler) && m_handler->configure();
        });
        settle();
        return taken;
    }

    void request(const std::function<void(CRequests&)>& send)
    {
        m_others->run([&] { send(*m_requests); });
        settle();
    }
    void tension(float value)
    {
        request([value](CRequests& r) {
            static_cast<void>(r.change.sendFloat(PARI::TAV_THREAD_TENSION, value));
        });
    }
    void moveTo(int32_t steps)
    {
        request([steps](CRequests& r) { static_cast<void>(r.position.send(steps)); });
    }
    void code(int32_t value)
    {
        request([value](CRequests& r) { static_cast<void>(r.code.send(value)); });
    }

    // The distances the stepper executed since the last call.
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

    // Configured with the calibration published, calibrated by a script that reports nothing:
    // standing at StepPositionAfterCalibration 100.
    void calibrated()
    {
        calibrationArchive(calibrationScript("S", "", ""));
        ASSERT_TRUE(configure());
        request([](CRequests& r) { r.publisher.publishCalibration(); });
        request([](CRequests& r) { static_cast<void>(r.calibrate.send()); });
        ASSERT_EQ(moves(), "0");
        ASSERT_EQ(CLog::take(), "calibrating");
        // 100 steps are the tension 0.15.
        ASSERT_EQ(m_probe->take(), "null/-1 100/-1 t=0.15");
    }

    // A motion the fake stepper holds ends.
    void finishMotion()
    {
        IOPI::IInterruptCB* done = nullptr;
        m_tta->run([&] { done = std::exchange(m_stepper.pendingDone, nullptr); });
        ASSERT_NE(done, nullptr) << "no motion held";
        m_tta->run([done] { done->onInterrupt(); });
        settle();
    }

    IOPITest::CFakeStepper m_stepper;
    std::unique_ptr<CTestThread> m_tta;
    std::unique_ptr<CTestThread> m_others;
    std::unique_ptr<CTTAHandler> m_handler;
    std::unique_ptr<CRequests> m_requests;
    std::unique_ptr<TTATest::CProbe> m_probe;
};

TEST_F(TTAHandlerTest, TheCalibratePhaseEndsWithTheScriptAndTheOverrunSetsThePosition)
{
    calibrationArchive(calibrationScript("S", "12", "-150", 100));
    ASSERT_TRUE(configure());
    EXPECT_EQ(m_probe->take(), "null/-1");
    CPhase phase;
    m_tta->run([&] { m_handler->calibrate(SYMI::CStepTokenPtr(new SYMI::CStepToken(&phase))); });
    settle();
    // The move of no steps that loads the Calibrate strategy, then the script, still waiting.
    EXPECT_EQ(moves(), "0");
    EXPECT_EQ(m_stepper.strategy->getStrategyName(), "Calibrate");
    EXPECT_EQ(CLog::take(), "calibrating");
    EXPECT_EQ(phase.done.load(), 0) << "held while the script runs";
    EXPECT_EQ(m_probe->take(), "");

    OXF::stepMs(100);
    settle();
    EXPECT_EQ(phase.done.load(), 1);
    EXPECT_EQ(phase.failed.load(), 0);
    // 100 - 12 and 100 - (-150). Without the calibration's parameters the table reads 88 steps
    // as 0.2 - 0.2 + 28 x 0.1 / 40 = 0.07.
    EXPECT_EQ(m_probe->take(), "88/-1 t=0.07");
    EXPECT_EQ(m_handler->getPosition(), 88);
    EXPECT_EQ(m_handler->getRegulatorPosition(), 250);

    // The regulator position without SRC_TTA_DEVICE_UNIT_RANGE_MIN, then with it.
    request([](CRequests& r) { static_cast<void>(r.regulator.send()); });
    EXPECT_EQ(moves(), "162");
    request([](CRequests& r) {
        r.publisher.publish(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, new PARI::CVariant(int32_t(40)));
    });
    request([](CRequests& r) { static_cast<void>(r.regulator.send()); });
    EXPECT_EQ(moves(), "-210");

    // A calibration whose script reports no overrun leaves the position at 100.
    calibrationArchive(calibrationScript("S", "", ""));
    request([](CRequests& r) { static_cast<void>(r.calibrate.send()); });
    EXPECT_EQ(moves(), "0");
    EXPECT_EQ(m_handler->getPosition(), 100);
}

TEST_F(TTAHandlerTest, ATensionRequestTheCalibrationOvertakesIsAppliedOnceItHasEnded)
{
    // On the line S_lo 100, S_hi 350: 0.5 is 350 + (5 - 4) x 100 x 1.25 = 475 steps, 0.44 is
    // 400; a script that reports nothing leaves StepPositionAfterCalibration 100, read as 0.15.
    calibrationArchive(calibrationScript("S", "", ""));
    ASSERT_TRUE(configure());
    request([](CRequests& r) { r.publisher.publishCalibration(); });
    m_probe->take();

    // Before the boot's calibration the position means nothing: requests and code -1 move
    // nothing (a move would take the stepper off its home sensor) and are only echoed; the last
    // requested tension is owed, and the calibration's end moves to it and publishes it, not 0.15.
    tension(0.44f);
    code(TTAI::CMsgTTASetTension::FOLLOW);
    tension(0.5f);
    EXPECT_EQ(moves(), "");
    EXPECT_EQ(m_probe->take(), "t=0.44 t=0.5");
    CPhase phase;
    m_tta->run([&] { m_handler->calibrate(SYMI::CStepTokenPtr(new SYMI::CStepToken(&phase))); });
    settle();
    EXPECT_EQ(phase.done.load(), 1);
    EXPECT_EQ(CLog::take(), "calibrating");
    EXPECT_EQ(moves(), "0 375");
    EXPECT_EQ(m_probe->take(), "100/-1 475/-1 t=0.5");

    // A calibration while one request's move runs (to 392, approaching 400) and the next one's
    // waits: both are dropped, and the last requested tension is applied after it.
    m_stepper.completeAtOnce = false;
    tension(0.44f);
    tension(0.5f);
    EXPECT_EQ(moves(), "-83");
    request([](CRequests& r) { static_cast<void>(r.calibrate.send()); });
    m_stepper.completeAtOnce = true;
    ASSERT_NO_FATAL_FAILURE(finishMotion());
    EXPECT_EQ(moves(), "0 375");
    EXPECT_EQ(m_probe->take(), "t=0.44 t=0.5 100/-1 475/-1 t=0.5")
        << "the dropped move reports nothing";

    // A request while the calibration's script runs waits behind it and is made once.
    calibrationArchive(calibrationScript("S", "", "", 100));
    request([](CRequests& r) { static_cast<void>(r.calibrate.send()); });
    tension(0.44f);
    EXPECT_EQ(moves(), "0");
    OXF::stepMs(100);
    settle();
    EXPECT_EQ(moves(), "300");
    EXPECT_EQ(m_probe->take(), "t=0.44 100/-1 400/-1 t=0.44");
    EXPECT_EQ(CLog::take(), "calibrating calibrating");

    // A tension reached on the calibrated stepper is owed nothing: the next calibration ends
    // where its script leaves the stepper and publishes that spot's tension.
    calibrationArchive(calibrationScript("S", "", ""));
    request([](CRequests& r) { static_cast<void>(r.calibrate.send()); });
    EXPECT_EQ(moves(), "0");
    EXPECT_EQ(m_probe->take(), "100/-1 t=0.15");
    EXPECT_EQ(m_handler->getPosition(), 100);
}

TEST_F(TTAHandlerTest,
       TheCalibrationsOverrunCorrectsThePositionWhetherItComesBeforeOrAfterItsReport)
{
    // At boot the script sends its overrun -6 (the stepper stands at 100 + 6 = 106) before
    // messaging has started: the value waits and reaches the handler after the calibration's
    // report of 100, and after the owed 0.5 was applied from there or while its move runs.
    // On the line S_lo 100, S_hi 350: 0.5 is 475 steps, 106 steps read as
    // 4.0 - 244 x 2.5 / 250 = 1.56, the tension 0.156. In every case the stepper ends where
    // the last report says: the executed moves add up to that position less 106.
    struct Case
    {
        const char* name;
        bool owed;
        bool waitsForMessaging;
        bool moveRunsWhenItComes;
        const char* moves;
        const char* reports;
        int32_t position;
    };
    const Case cases[] = {
        {"in time, owed", true, false, false, "0 369", "106/-1 475/-1 t=0.5", 475},
        // Corrected to 481, then 475 approached from below again.
        {"after the owed move", true, true, false, "0 375 -14 8",
         "100/-1 475/-1 t=0.5 481/-1 467/-1 475/-1 t=0.5", 475},
        // The running move was prepared from 100: corrected when it has ended.
        {"while the owed move runs", true, true, true, "0 375 -14 8",
         "100/-1 481/-1 467/-1 475/-1 t=0.5", 475},
        // As if it had come in time: the corrected spot is reported and published.
        {"nothing owed", false, true, false, "0", "100/-1 t=0.15 106/-1 t=0.156", 106},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        calibrationArchive(calibrationScript("S", "-6", ""));
        ASSERT_TRUE(configure());
        request([](CRequests& r) { r.publisher.publishCalibration(); });
        if (c.owed)
            tension(0.5f);
        m_probe->take();
        if (c.waitsForMessaging)
            MSGI::CPendingMessages::getInstance().resetForTest();
        m_stepper.completeAtOnce = !c.moveRunsWhenItComes;
        CPhase phase;
        m_tta->run(
            [&] { m_handler->calibrate(SYMI::CStepTokenPtr(new SYMI::CStepToken(&phase))); });
        settle();
        if (c.moveRunsWhenItComes)
        {
            // The move that loads the strategy; then the owed move to 475 holds.
            ASSERT_NO_FATAL_FAILURE(finishMotion());
        }
        EXPECT_EQ(phase.done.load(), 1);
        if (c.waitsForMessaging)
        {
            // On the handler's thread, so that every waiting message is out before it takes
            // the overrun.
            m_tta->run([] { MSGI::startMessaging(); });
            settle();
        }
        if (c.moveRunsWhenItComes)
        {
            m_stepper.completeAtOnce = true;
            ASSERT_NO_FATAL_FAILURE(finishMotion());
        }
        const std::string moved = moves();
        EXPECT_EQ(moved, c.moves);
        EXPECT_EQ(m_probe->take(), c.reports);
        EXPECT_EQ(m_handler->getPosition(), c.position);
        int32_t travelled = 0;
        std::istringstream distances(moved);
        for (int32_t distance = 0; distances >> distance;)
            travelled += distance;
        EXPECT_EQ(106 + travelled, c.position) << "the stepper ends where the handler says";
        CLog::take();

        // Afterwards an overrun is one outside a calibration: the position, no report.
        request([](CRequests& r) {
            static_cast<void>(r.value.send(CTTAHandler::OVERRUN_VALUE, 10.0));
        });
        EXPECT_EQ(m_handler->getPosition(), 90);
        EXPECT_EQ(m_probe->take(), "");
        m_tta->run([this] { m_handler.reset(); });
        PARI::CMsgPARParameterChanged::forgetLastParameters();
    }
}

TEST_F(TTAHandlerTest, AFailingBootCalibrationFailsThePhaseNamingItsScript)
{
    calibrationArchive(calibrationScript("F", "", ""));
    ASSERT_TRUE(configure());
    CPhase phase;
    m_tta->run([&] { m_handler->calibrate(SYMI::CStepTokenPtr(new SYMI::CStepToken(&phase))); });
    settle();
    EXPECT_EQ(phase.failed.load(), 1);
    EXPECT_EQ(m_probe->take(), "null/-1") << "a failed command reports nothing";
    std::vector<EXMI::IException*> raised = EXMI::takeKeptExceptions();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(std::string(raised[0]->getText()),
              "the calibration of stThreadTension by startupscripts.zip|_action_calibratetta.xml "
              "failed");
    for (EXMI::IException* kept : raised)
        delete kept;

    // The failed phase stays held until a command ends well; a calibration that fails after
    // that raises nothing.
    calibrationArchive(calibrationScript("S", "", ""));
    request([](CRequests& r) { static_cast<void>(r.calibrate.send()); });
    EXPECT_EQ(m_probe->take(), "100/-1 t=0.1");
    calibrationArchive(calibrationScript("F", "", ""));
    request([](CRequests& r) { static_cast<void>(r.calibrate.send()); });
    EXPECT_TRUE(EXMI::takeKeptExceptions().empty());
    EXPECT_EQ(m_probe->take(), "");
    EXPECT_EQ(phase.done.load(), 0) << "a failed phase never reports done";
}

TEST_F(TTAHandlerTest, ATensionBelowThePositionIsApproachedFromBelowAndPublishedAfterTheLastMove)
{
    ASSERT_NO_FATAL_FAILURE(calibrated());
    moveTo(500);
    EXPECT_EQ(moves(), "400");
    EXPECT_EQ(m_probe->take(), "500/-1 t=0.52") << "500 steps on the line";
    // 0.44 is 400 steps: first to 392, then up to 400; the request is echoed at once.
    tension(0.44f);
    EXPECT_EQ(moves(), "-108 8");
    EXPECT_EQ(m_probe->take(), "t=0.44 392/-1 400/-1 t=0.44");
    // From below it goes straight there.
    moveTo(300);
    tension(0.44f);
    EXPECT_EQ(moves(), "-100 100");
    EXPECT_EQ(m_probe->take(), "300/-1 t=0.35 t=0.44 400/-1 t=0.44");
    // The same tension again: a move of no steps, reported and published.
    tension(0.44f);
    EXPECT_EQ(moves(), "0");
    EXPECT_EQ(m_probe->take(), "t=0.44 400/-1 t=0.44");
    // A raw move to where it stands: the report alone.
    moveTo(400);
    EXPECT_EQ(moves(), "");
    EXPECT_EQ(m_probe->take(), "400/-1");
    // Beyond DeviceUnitRangeMax 900 a raw move reaches the stepper unchanged.
    moveTo(1000);
    EXPECT_EQ(moves(), "600");
}

TEST_F(TTAHandlerTest, ATensionBelowTheMinimalOneMovesToItsPositionAndIsEchoedAsRequested)
{
    ASSERT_NO_FATAL_FAILURE(calibrated());
    // 0.05 is raised to MinimalThreadTension 0.1, 50 steps.
    tension(0.05f);
    EXPECT_EQ(moves(), "-58 8");
    EXPECT_EQ(m_probe->take(), "t=0.05 42/-1 50/-1 t=0.1");
    // A request without a value goes to DefaultNoTensionPosition 20.
    request([](CRequests& r) {
        static_cast<void>(
            r.change.send(PARI::CParameterPtr(new PARI::CParameter(PARI::TAV_THREAD_TENSION))));
    });
    EXPECT_EQ(moves(), "-30");
    EXPECT_EQ(m_probe->take(), "t=none 20/-1 t=0.07");
}

TEST_F(TTAHandlerTest, NoTensionAndFullTensionHoldTheStepperAndFollowingComesBack)
{
    ASSERT_NO_FATAL_FAILURE(calibrated());
    code(TTAI::CMsgTTASetTension::NO_TENSION);
    EXPECT_EQ(moves(), "-80") << "to DefaultNoTensionPosition 20";
    EXPECT_EQ(m_probe->take(), "20/0");
    // Requests are echoed, nothing moves; the echo becomes the last published tension.
    tension(0.8f);
    EXPECT_EQ(moves(), "");
    EXPECT_EQ(m_probe->take(), "t=0.8");
    // Following again: 0.8 is 350 + 4 x 125 = 850 steps.
    code(TTAI::CMsgTTASetTension::FOLLOW);
    EXPECT_EQ(moves(), "830");
    EXPECT_EQ(m_probe->take(), "850/-1 t=0.8");

    // Full tension: the tension 1.0, 1100 steps on the line, cut to DeviceUnitRangeMax 900.
    code(TTAI::CMsgTTASetTension::FULL_TENSION);
    EXPECT_EQ(moves(), "50");
    EXPECT_EQ(m_probe->take(), "900/10");
    tension(0.3f);
    EXPECT_EQ(moves(), "");
    EXPECT_EQ(m_probe->take(), "t=0.3");

    // The no-tension message reports the state 10; its reset follows the last tension 0.3.
    request([](CRequests& r) { static_cast<void>(r.noTension.send()); });
    EXPECT_EQ(moves(), "-880");
    EXPECT_EQ(m_probe->take(), "20/10");
    request([](CRequests& r) { static_cast<void>(r.resetNoTension.send()); });
    EXPECT_EQ(moves(), "230");
    EXPECT_EQ(m_probe->take(), "250/-1 t=0.3");
}

TEST_F(TTAHandlerTest, AnAdjustmentChangeMovesByTheTableAlsoWithACalibration)
{
    ASSERT_NO_FATAL_FAILURE(calibrated());
    tension(0.44f);
    EXPECT_EQ(moves(), "300");
    m_probe->take();
    // The table gives 327 steps for 0.44, plus the adjustment 10: 337, approached from below;
    // the line reads 337 steps as 0.387.
    request([](CRequests& r) {
        r.publisher.publish(PARI::TAV_THREAD_TENSION_ADJUSTMENT, new PARI::CVariant(int32_t(10)));
    });
    EXPECT_EQ(moves(), "-71 8");
    EXPECT_EQ(m_probe->take(), "329/-1 337/-1 t=0.387");
    // A tension by message without limits: the line's 1100 cut by the step limit only.
    request([](CRequests& r) { static_cast<void>(r.tension.send(1.0)); });
    EXPECT_EQ(moves(), "563");
    EXPECT_EQ(m_probe->take(), "900/-1 t=0.84") << "900 steps on the line";
}

TEST_F(TTAHandlerTest, RequestsNoStepCountHoldsAndUnknownCodesAreIgnoredWithATrace)
{
    ASSERT_NO_FATAL_FAILURE(calibrated());
    CZoneTraces traces({"TTAKR7"});
    tension(std::numeric_limits<float>::quiet_NaN());
    request([](CRequests& r) {
        static_cast<void>(r.tension.send(std::numeric_limits<double>::infinity()));
    });
    code(5);
    request([](CRequests& r) {
        r.publisher.publish(PARI::SRC_TTA_HIGHER_TENSION_STEPS, new PARI::CVariant(int32_t(90000)));
    });
    request([](CRequests& r) { static_cast<void>(r.tension.send(-3e6)); });
    EXPECT_EQ(moves(), "");
    EXPECT_EQ(m_probe->take(), "t=nan");
    EXPECT_EQ(traces.take(), (std::vector<std::string>{
                                 "TTAKR7 3 TTAKR7_CTTAHandler: the tension nan ignored",
                                 "TTAKR7 3 TTAKR7_CTTAHandler: the tension inf ignored",
                                 "TTAKR7 3 TTAKR7_CTTAHandler: the tension state 5 ignored",
                                 "TTAKR7 3 TTAKR7_CTTAHandler: the tension -3e+06 ignored"}));
    EXPECT_EQ(m_handler->getTensionState(), -1);
}

} // namespace TTAHandler
