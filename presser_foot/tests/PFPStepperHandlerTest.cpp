// The presser foot stepper handler on its own thread in virtual time, over a fake stepper that
// completes every motion at once (its log shows each executed distance), synthetic window
// messages and a calibration script from a start-up archive made by zip: the conversions about
// the calibration height, the calibration in "PFP_Clearance" with the offset the script
// reports, moves dropped before it and after a failed one, limited to the device range,
// reported to the owner and published as TAV_PRESSER_FOOT_STEPPER_POSITION, the hop's direct
// move, the strategy by name and the configurations it refuses.
#include "PFPStepperFixture.h"

namespace PFPStepperHandler
{

class PFPStepperHandlerTest : public CStepperFixture
{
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

// A request while a move runs goes behind it, also one back to where that move started: the
// handler's position is the one the last finished move reached, so only an idle stepper takes a
// request for it as one for where it stands. The hop's direct move alike.
TEST_F(PFPStepperHandlerTest, ARequestWhileAMoveRunsGoesBehindItEvenBackToItsStart)
{
    calibrated();
    struct SCase
    {
        bool direct;
        int32_t second;
        const char* moves;
    };
    // From 0 towards -300: the move has not begun when the second request comes, so the runner
    // merges the second into it and the stepper goes from 0 straight to the second target.
    const SCase cases[] = {
        {false, 0, "0"}, {false, -200, "-200"}, {true, 0, "0"}, {true, -200, "-200"}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.direct ? "direct " : "") + std::to_string(c.second));
        onHandler([&](CPFPStepperHandler& h) {
            if (c.direct)
            {
                h.moveToPositionDirect(-300);
                h.moveToPositionDirect(c.second);
            }
            else
            {
                h.moveToPosition(-300);
                h.moveToPosition(c.second);
            }
        });
        EXPECT_EQ(moves(), c.moves);
        onHandler([&](CPFPStepperHandler& h) { EXPECT_EQ(h.getPosition(), c.second); });
        m_owner.take();
        onHandler([](CPFPStepperHandler& h) { h.moveToPosition(0); });
        moves();
        m_owner.take();
        m_heights->take();
    }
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
