// The presser foot stepper handler on its own thread in virtual time, over a fake stepper that
// completes every motion at once (its log shows each executed distance), synthetic window
// messages and a calibration script from a start-up archive made by zip: the conversions about
// the calibration height, the calibration in "PFP_Clearance" with the offset the script
// reports, moves dropped before it and after a failed one, limited to the device range,
// reported to the owner and published as TAV_PRESSER_FOOT_STEPPER_POSITION, the hop's direct
// move, the strategy by name and the configurations it refuses.
#include "PFPTestSupport.h"

#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IStepperRampStrategy.h"
#include "io/tests/IOPIFakePoints.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/win/tests/WinTestFolder.h"
#include "presser_foot/PFPI/CMsgPFPStepperStrategy.h"
#include "presser_foot/PFPI/PFPIRegistration.h"
#include "presser_foot/PFPKR7/CPFPStepperHandler.h"
#include "runtime/MSGI/CMsgValue.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/IManagerCB.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/IException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace PFPStepperHandler
{

using namespace CMDITest;
using MSGITest::CTestThread;
using PFPKR7::CPFPStepperHandler;

class CPhase : public SYMI::IManagerCB
{
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

// TAV_PRESSER_FOOT_STEPPER_POSITION as published: "moving" or the height to 3 places.
class CHeightWatch : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    CHeightWatch() { subscribe(PARI::TAV_PRESSER_FOOT_STEPPER_POSITION, true); }
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        const PARI::CParameterPtr p = message.getParameter();
        char text[32] = "moving";
        if (PARI::CParameter::hasValue(p, PARI::TEMP, true))
            std::snprintf(text, sizeof text, "%.3f",
                          static_cast<double>(p->getValue(PARI::TEMP, true)->getFloat()));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += (m_text.empty() ? "" : " ") + std::string(text);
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
    MSGI::CMsgValue::CMsgValueSender value;
    PFPI::CMsgPFPStepperStrategy::CMsgPFPStepperStrategySender strategy;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameter;
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
};

// A calibration script: a logged step with the outcomes, then the offset when one is given.
std::string calibrationScript(const std::string& outcome, const std::string& offset)
{
    std::string commands = step("calibrating", outcome);
    int count = 1;
    if (!offset.empty())
    {
        commands += element("CCmdSetVariable", "<Name>\"v_PFPCalibrationOffset\"</Name><Value>" +
                                                   offset + "</Value>") +
                    element("CCmdSendVariable", "<Name>\"v_PFPCalibrationOffset\"</Name>");
        count += 2;
    }
    return script(commands, count);
}

class PFPStepperHandlerTest : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_zip = std::make_unique<PLA::CZIPFileHandler>();
        PFPI::registerMessageCreators();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CPFPStepperHandler::STEPPER_NAME,
                                                          &m_stepper);
        m_pfp = std::make_unique<CTestThread>("PFP", 22);
        m_others = std::make_unique<CTestThread>("Others", 20);
        m_others->run([this] {
            m_requests = std::make_unique<CRequests>();
            m_heights = std::make_unique<CHeightWatch>();
        });
    }

    void TearDown() override
    {
        m_pfp->run([this] { m_handler.reset(); });
        m_others->run([this] {
            m_requests.reset();
            m_heights.reset();
        });
        OXF::waitAllIdle();
        m_pfp.reset();
        m_others.reset();
        IOPI::IIOPointMGR::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        for (EXMI::IException* kept : EXMI::takeKeptExceptions())
            delete kept;
        CMDIFixture::TearDown();
        m_zip.reset();
        FSAI::IAbstractFactory::deleteInstance();
    }

    void calibrationArchive(const std::string& text)
    {
        m_zip->close("");
        m_folder.write("src/_action_calibratepfphandler.xml", text);
        std::filesystem::remove(m_folder.data() + "/startupscripts.zip");
        ziptest::run("cd " + ziptest::shellQuote(m_folder.root + "/src") + " && zip -q -X " +
                     ziptest::shellQuote(m_folder.data() + "/startupscripts.zip") +
                     " _action_calibratepfphandler.xml");
    }

    bool configure(const std::string& xml = PFPTest::dataFile("V/PFPKR7_PFPStepperHandler1.xml"))
    {
        bool taken = false;
        m_pfp->run([&] {
            m_handler = std::make_unique<CPFPStepperHandler>(&m_owner, m_pfp->get());
            taken = PFPTest::readConfiguration(xml, *m_handler) && m_handler->configure();
        });
        settle();
        return taken;
    }

    static void settle()
    {
        for (int round = 0; round < 4; ++round)
        {
            OXF::waitAllIdle();
            OXF::stepTicks(1);
        }
        OXF::waitAllIdle();
    }

    void onHandler(const std::function<void(CPFPStepperHandler&)>& fn)
    {
        m_pfp->run([&] { fn(*m_handler); });
        settle();
    }
    void request(const std::function<void(CRequests&)>& send)
    {
        m_others->run([&] { send(*m_requests); });
        settle();
    }
    void clearanceWindow(bool in)
    {
        static const std::string name = CPFPStepperHandler::CLEARANCE_WINDOW;
        request([in](CRequests& r) { r.windows.send(&name, in, 1, 0, nullptr, nullptr); });
    }
    void publishCalibrationPosition(float mm)
    {
        request([mm](CRequests& r) {
            r.parameter.send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::TAV_PFP_CALIBRATION_POSITION, new PARI::CVariant(mm))));
        });
    }

    // Calibrated in the window by a script that reports the offset; the owner's and the
    // parameter's records are taken.
    void calibrated(const std::string& offset = "")
    {
        calibrationArchive(calibrationScript("S", offset));
        ASSERT_TRUE(configure());
        CPhase phase;
        onHandler([&](CPFPStepperHandler& h) {
            h.calibrate(SYMI::CStepTokenPtr(new SYMI::CStepToken(&phase)));
        });
        EXPECT_EQ(phase.done.load(), 1) << "the phase does not wait for the calibration";
        clearanceWindow(true);
        ASSERT_EQ(CMDITest::CLog::take(), "calibrating");
        moves();
        m_owner.take();
        m_heights->take();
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

    WinTestFolder m_folder;
    std::unique_ptr<PLA::CZIPFileHandler> m_zip;
    IOPITest::CFakeStepper m_stepper;
    PFPTest::COwnerProbe m_owner;
    std::unique_ptr<CTestThread> m_pfp;
    std::unique_ptr<CTestThread> m_others;
    std::unique_ptr<CPFPStepperHandler> m_handler;
    std::unique_ptr<CRequests> m_requests;
    std::unique_ptr<CHeightWatch> m_heights;
};

TEST_F(PFPStepperHandlerTest, HeightsConvertAboutTheCalibrationHeight)
{
    ASSERT_TRUE(configure());
    struct Case
    {
        double mm;
        int32_t steps;
    };
    // 39.5 steps per mm from 10.5 mm at step 0, cut toward zero; far heights stop at 32 bits.
    const Case cases[] = {{12.0, 59},
                          {9.0, -59},
                          {10.5, 0},
                          {1e12, std::numeric_limits<int32_t>::max()},
                          {-1e12, std::numeric_limits<int32_t>::min()}};
    for (const Case& c : cases)
    {
        onHandler([&](CPFPStepperHandler& h) { EXPECT_EQ(h.convertMmToSteps(c.mm), c.steps); });
    }
    onHandler([](CPFPStepperHandler& h) {
        EXPECT_NEAR(h.convertStepsToMm(-59), 9.0063, 1e-4);
        // Before any command the height of the position.
        double mm = 0.0;
        EXPECT_TRUE(h.getPositionMm(mm));
        EXPECT_DOUBLE_EQ(mm, 10.5);
    });
    // A published calibration position is mirrored about the configured height: 10.0 gives 11.0.
    publishCalibrationPosition(10.0f);
    onHandler([](CPFPStepperHandler& h) {
        EXPECT_DOUBLE_EQ(h.getCalibrationHeight(), 11.0);
        EXPECT_EQ(h.convertMmToSteps(11.0), 0);
        EXPECT_DOUBLE_EQ(h.convertStepsToMm(0), 11.0);
    });
    EXPECT_EQ(m_owner.take(), "-/-") << "the first report has no position";
}

TEST_F(PFPStepperHandlerTest, TheCalibrationWaitsForTheClearanceWindowAndTakesTheScriptsOffset)
{
    calibrationArchive(calibrationScript("S", "12.7"));
    ASSERT_TRUE(configure());
    m_owner.take();
    // The window's last state is the process's: this test starts outside it.
    clearanceWindow(false);
    onHandler([](CPFPStepperHandler& h) { h.startCalibration(); });
    EXPECT_EQ(moves(), "") << "waits for the window";
    EXPECT_EQ(CMDITest::CLog::take(), "");
    clearanceWindow(true);
    // The move to the calibration point loads the Calibrate strategy, then the script runs.
    EXPECT_EQ(moves(), "0");
    EXPECT_EQ(m_stepper.strategy->getStrategyName(), "Calibrate");
    EXPECT_EQ(CMDITest::CLog::take(), "calibrating");
    // StepPositionAfterCalibration 0 minus the offset cut toward zero.
    EXPECT_EQ(m_owner.take(), "-12/-");
    EXPECT_EQ(m_heights->take(), "10.196");
}

TEST_F(PFPStepperHandlerTest, MovesAreDroppedBeforeTheFirstCalibrationAndLimitedToTheRange)
{
    ASSERT_TRUE(configure());
    m_owner.take();
    onHandler([](CPFPStepperHandler& h) {
        h.moveToPositionMm(12.0);
        h.moveToPosition(10);
        h.moveToPositionDirect(10);
    });
    EXPECT_EQ(moves(), "");
    EXPECT_EQ(m_owner.take(), "");
    EXPECT_EQ(m_heights->take(), "");
    m_pfp->run([this] { m_handler.reset(); });

    calibrated();
    // To where it stands: reported at once, nothing published, no command.
    onHandler([](CPFPStepperHandler& h) { h.moveToPosition(0); });
    EXPECT_EQ(m_owner.take(), "0/-");
    EXPECT_EQ(m_heights->take(), "");
    EXPECT_EQ(moves(), "");
    // The start and the end of a move.
    onHandler([](CPFPStepperHandler& h) { h.moveToPositionMm(12.0); });
    EXPECT_EQ(moves(), "59");
    EXPECT_EQ(m_owner.take(), "-/59 59/-");
    EXPECT_EQ(m_heights->take(), "moving 11.994");
    // Beyond DeviceUnitRangeMax (130) and below DeviceUnitRangeMin (-434) it stops there.
    onHandler([](CPFPStepperHandler& h) { h.moveToPositionMm(20.0); });
    onHandler([](CPFPStepperHandler& h) { h.moveToPosition(-5000); });
    EXPECT_EQ(moves(), "71 -564");
    EXPECT_EQ(m_owner.take(), "-/130 130/- -/-434 -434/-");
    // The hop's direct move: limited alike, only its end is reported.
    onHandler([](CPFPStepperHandler& h) { h.moveToPositionDirect(1000); });
    EXPECT_EQ(moves(), "564");
    EXPECT_EQ(m_owner.take(), "130/-");
    onHandler([](CPFPStepperHandler& h) { EXPECT_EQ(h.getDirectTarget(), 130); });
    // A height no number holds is refused.
    CTraceCapture traces;
    onHandler([](CPFPStepperHandler& h) {
        h.moveToPositionMm(std::numeric_limits<double>::quiet_NaN());
        h.moveToPositionMm(std::numeric_limits<double>::infinity());
    });
    EXPECT_EQ(moves(), "");
    EXPECT_EQ(m_owner.take(), "");
    EXPECT_EQ(traces.takeContaining("PFPKR7_PFPStepperHandler: move to"),
              "3 PFPKR7_PFPStepperHandler: move to nan mm refused\n"
              "3 PFPKR7_PFPStepperHandler: move to inf mm refused");
}

TEST_F(PFPStepperHandlerTest, AFailedCalibrationDropsTheQueuedMovesAndTheLaterOnes)
{
    calibrationArchive(calibrationScript("F", ""));
    ASSERT_TRUE(configure());
    m_owner.take();
    clearanceWindow(false);
    CTraceCapture traces;
    onHandler([](CPFPStepperHandler& h) {
        h.startCalibration();
        // Taken while the calibration waits: it queues behind it.
        h.moveToPositionMm(12.0);
    });
    EXPECT_EQ(m_owner.take(), "-/59");
    clearanceWindow(true);
    EXPECT_EQ(CMDITest::CLog::take(), "calibrating");
    EXPECT_EQ(moves(), "0") << "the queued move is dropped";
    EXPECT_NE(traces.takeContaining("_action_calibratepfphandler.xml failed"), "");
    onHandler([](CPFPStepperHandler& h) {
        EXPECT_FALSE(h.isCalibrated());
        h.moveToPositionMm(9.0);
        h.moveToPositionDirect(-59);
    });
    EXPECT_EQ(moves(), "");
    EXPECT_EQ(m_owner.take(), "");
    // The next calibration takes moves again.
    calibrationArchive(calibrationScript("S", ""));
    onHandler([](CPFPStepperHandler& h) { h.startCalibration(); });
    EXPECT_EQ(CMDITest::CLog::take(), "calibrating");
    onHandler([](CPFPStepperHandler& h) { h.moveToPositionMm(9.0); });
    EXPECT_EQ(moves(), "0 -59");
}

TEST_F(PFPStepperHandlerTest, TheStrategyIsChosenByNameAndAnUnknownNameTakesDefault)
{
    ASSERT_TRUE(configure());
    const auto strategy = [this] {
        std::string name;
        m_pfp->run([&] { name = m_handler->getMoveStrategy()->getStrategyName(); });
        return name;
    };
    EXPECT_EQ(strategy(), "Default");
    request([](CRequests& r) { r.strategy.send(std::string("Hop")); });
    EXPECT_EQ(strategy(), "Hop");
    request([](CRequests& r) { r.strategy.send(std::string("NoSuchStrategy")); });
    EXPECT_EQ(strategy(), "Default");
    onHandler([](CPFPStepperHandler& h) {
        h.setStrategy("Hop");
        h.calculateRampProfile(-40);
        EXPECT_GT(h.getRampTime(10), 0);
        EXPECT_GE(h.getRampTime(-40), h.getRampTime(24));
        EXPECT_GE(h.getRampTime(24), h.getRampTime(10));
    });
}

TEST_F(PFPStepperHandlerTest, AnOffsetNoStepCountHoldsIsIgnored)
{
    ASSERT_TRUE(configure());
    for (double value : {std::nan(""), 1e10, -3.9})
        request([value](CRequests& r) {
            r.value.send(std::string(CPFPStepperHandler::OFFSET_VALUE), value);
        });
    request([](CRequests& r) { r.value.send(std::string("v_Other"), 7.0); });
    onHandler([](CPFPStepperHandler& h) { EXPECT_EQ(h.getPosition(), 3); });
}

TEST_F(PFPStepperHandlerTest, ConfigurationsThatCannotWorkAreRefused)
{
    const std::string machine = PFPTest::dataFile("V/PFPKR7_PFPStepperHandler1.xml");
    struct Case
    {
        std::string xml;
        const char* why;
    };
    const Case cases[] = {
        {PFPTest::replaced(machine, "<ConversionFactor>39.5 ", "<ConversionFactor>0.0 "),
         "ConversionFactor 0 is no scale"},
        {PFPTest::replaced(machine, "<DeviceUnitRangeMin>-434 ", "<DeviceUnitRangeMin>200 "),
         "DeviceUnitRangeMin 200 is above DeviceUnitRangeMax 130"},
        {PFPTest::replaced(machine, "<StrategyName>\"Calibrate\"", "<StrategyName>\"Other\""),
         "StepperRampStrategies has no strategy \"Calibrate\""},
    };
    CTraceCapture traces;
    for (const Case& c : cases)
    {
        EXPECT_FALSE(configure(c.xml)) << c.why;
        EXPECT_EQ(traces.takeContaining("PFPKR7_PFPStepperHandler: "),
                  std::string("2 PFPKR7_PFPStepperHandler: ") + c.why);
        EXPECT_EQ(m_owner.take(), "") << "no first report";
        m_pfp->run([this] { m_handler.reset(); });
    }
}

} // namespace PFPStepperHandler
