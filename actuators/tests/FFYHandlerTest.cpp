// The fabric feed handler on its own thread in virtual time, over a fake stepper that completes
// every motion at once (its log shows each executed distance) and synthetic window messages:
// the conversion of work feeds with the step remainder and the feed-dog balance, moves in the
// window "FFY_Enable" with the Forward and Back strategies, step moves, the current switched off
// and on, the minimum window time of an announced range, the speed limiter, the adjustment
// table, the Default strategy by message and sub-mode, and the configurations it refuses.
//
// The machine's mapping: -5..5 mm on -400..400 steps, 80 steps a millimetre; its table has a
// row every 0.1 mm (8 steps).
#include "FFYTestSupport.h"

#include "actuators/FFYI/CMsgFFYCalibrate.h"
#include "actuators/FFYI/CMsgFFYMoveToPositionSteps.h"
#include "actuators/FFYI/CMsgFFYSetCurrent.h"
#include "actuators/FFYI/CMsgFFYSetMaxTraversingRangeMm.h"
#include "actuators/FFYI/CMsgFFYSetWorkFeedMm.h"
#include "actuators/FFYI/CMsgFFYStepperStrategy.h"
#include "actuators/FFYI/FFYIRegistration.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMaxSpeed.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMinWindowTime.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace FFYHandler
{

using FFYQD5::CFFYHandler;
using FFYTest::replaced;
using MSGITest::CTestThread;

const char* const ENABLE = "FFY_Enable";
const char* const SPEED_LIMIT = "FFY_SpeedLimit";

// What the drive is asked: "<window>=<us>" for minimum times, "<window>@<rpm>" for speed
// limits (with "!" when the drive may brake), joined by blanks.
class CDriveWatch
    : public UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver,
      public UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedReceiver
{
public:
    using UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedReceiver::receive;
    using UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver::receive;
    void receive(const UMSI::CMsgUMSPositionSetMinWindowTime& message) override
    {
        add(message.getWindowName() + "=" + std::to_string(message.getMinTimeUs()) +
            (message.getUseBrake() ? "!" : ""));
    }
    void receive(const UMSI::CMsgUMSPositionSetMaxSpeed& message) override
    {
        add(message.getWindowName() + "@" + std::to_string(message.getSpeedRpm()) +
            (message.getUseBrake() ? "!" : ""));
    }
    // What was asked of one window.
    std::string take(const std::string& window)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string text;
        std::vector<std::string> rest;
        for (const std::string& entry : m_entries)
        {
            if (entry.rfind(window, 0) == 0 && entry.size() > window.size() &&
                (entry[window.size()] == '=' || entry[window.size()] == '@'))
                text += (text.empty() ? "" : " ") + entry;
            else
                rest.push_back(entry);
        }
        m_entries = rest;
        return text;
    }

private:
    void add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(entry);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

// What the sewing controller, scripts, the buttonhole calibration and the parameters send.
struct CRequests
{
    FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender feed;
    FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsSender steps;
    FFYI::CMsgFFYSetCurrent::CMsgFFYSetCurrentSender current;
    FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateSender calibrate;
    FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmSender range;
    FFYI::CMsgFFYStepperStrategy::CMsgFFYStepperStrategySender strategy;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameter;
    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender mode;
};

class FFYHandlerTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        FFYI::registerMessageCreators();
        FFYI::CMsgFFYWorkFeedStateChanged::resetLastMessage();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CFFYHandler::STEPPER_NAME, &m_stepper);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CFFYHandler::PROBE_OUTPUT_NAME, &m_probe);
        m_ffy = std::make_unique<CTestThread>("FFY", 1);
        m_shaft = std::make_unique<CTestThread>("UMS", 13);
        m_others = std::make_unique<CTestThread>("Others", 20);
        m_shaft->run([this] {
            m_windows = std::make_unique<
                UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender>();
            m_drive = std::make_unique<CDriveWatch>();
        });
        m_others->run([this] {
            m_requests = std::make_unique<CRequests>();
            m_states = std::make_unique<FFYTest::CStateProbe>();
        });
    }

    void TearDown() override
    {
        m_ffy->run([this] { m_handler.reset(); });
        m_shaft->run([this] {
            m_windows.reset();
            m_drive.reset();
        });
        m_others->run([this] {
            m_requests.reset();
            m_states.reset();
        });
        m_ffy.reset();
        m_shaft.reset();
        m_others.reset();
        IOPI::IIOPointMGR::deleteInstance();
        FFYI::CMsgFFYWorkFeedStateChanged::resetLastMessage();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        CMessagingFixture::TearDown();
    }

    // Makes the handler on its thread and has it read and take the configuration and, unless
    // empty, the adjustment table.
    bool configure(const std::string& xml, const std::string& table = FFYTest::machineTable())
    {
        bool taken = false;
        m_ffy->run([&] {
            m_handler = std::make_unique<CFFYHandler>(m_ffy->get());
            taken = FFYTest::readConfiguration(xml, table, *m_handler) && m_handler->configure();
        });
        settle();
        return taken;
    }
    void dropHandler()
    {
        m_ffy->run([this] { m_handler.reset(); });
        m_states->take();
        m_stepper.takeLog();
    }

    // Lets every command end: a command finished in the window holds the handler's thread for
    // 10 ms, a calibration run 10 ms more.
    static void settle()
    {
        OXF::waitAllIdle();
        for (int tick = 0; tick < 8; ++tick)
            OXF::stepTicks(1);
    }

    void window(bool in)
    {
        m_shaft->run([&] {
            static const std::string name = ENABLE;
            m_windows->send(&name, in, 1, 0, nullptr, nullptr);
        });
        settle();
    }

    void request(const std::function<void(CRequests&)>& send)
    {
        m_others->run([&] { send(*m_requests); });
        settle();
    }
    void feed(float mm)
    {
        request([&](CRequests& r) { r.feed.send(mm); });
    }
    void steps(int32_t target, int32_t behavior)
    {
        request([&](CRequests& r) { r.steps.send(target, behavior); });
    }
    void range(float lower, float upper, float stroke)
    {
        request([&](CRequests& r) { r.range.send(lower, upper, stroke); });
    }
    void balance(int32_t value)
    {
        request([&](CRequests& r) {
            r.parameter.send(PARI::CParameterPtr(new PARI::CParameter(
                PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT, new PARI::CVariant(value))));
        });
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
    std::string lastStrategy() const
    {
        return m_stepper.strategy.isNull() ? "none" : m_stepper.strategy->getStrategyName();
    }

    template <class T> T onHandler(const std::function<T()>& fn)
    {
        T result{};
        m_ffy->run([&] { result = fn(); });
        return result;
    }
    int32_t target()
    {
        return onHandler<int32_t>([this] { return m_handler->getTargetPosition(); });
    }
    std::string defaultStrategy()
    {
        return onHandler<std::string>(
            [this] { return m_handler->getDefaultStrategy()->getStrategyName(); });
    }
    int32_t profileAt(int32_t steps)
    {
        return onHandler<int32_t>([&] { return m_handler->getProfile().getMaximum(steps); });
    }

    // Configured, calibrated in the window and standing there at 0.
    void bootCalibrated(const std::string& xml = FFYTest::machineConfiguration())
    {
        ASSERT_TRUE(configure(xml));
        m_ffy->run([this] { m_handler->calibrate(false); });
        window(true);
        // Into the lower stop (end position -480), then back to the target 0.
        ASSERT_EQ(moves(), "-1040 480");
        ASSERT_EQ(m_states->take(), "null/null 0/0");
        m_drive->take(ENABLE); // the calibration's own window times
    }

    IOPITest::CFakeStepper m_stepper;
    IOPITest::CFakeDigitalOutput m_probe;
    std::unique_ptr<CTestThread> m_ffy;
    std::unique_ptr<CTestThread> m_shaft;
    std::unique_ptr<CTestThread> m_others;
    std::unique_ptr<CFFYHandler> m_handler;
    std::unique_ptr<UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender>
        m_windows;
    std::unique_ptr<CDriveWatch> m_drive;
    std::unique_ptr<CRequests> m_requests;
    std::unique_ptr<FFYTest::CStateProbe> m_states;
};

TEST_F(FFYHandlerTest, WorkFeedsConvertHalfAwayFromZeroAndClampToTheDeviceRange)
{
    ASSERT_TRUE(configure(FFYTest::machineConfiguration()));
    EXPECT_EQ(m_states->take(), "null/null") << "the first report knows no position";
    struct Case
    {
        double mm;
        int32_t steps;
    };
    // 80 steps a millimetre: 0.00625 mm is half a step.
    const Case cases[] = {{1.5, 120},   {0.00625, 1}, {-0.00625, -1}, {0.006125, 0}, {6.0, 400},
                          {-6.0, -400}, {5.0, 400},   {1e30, 400},    {-1e30, -400}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(onHandler<int32_t>([&] {
                      double mm = c.mm;
                      int32_t steps = 0;
                      m_handler->mmToSteps(mm, steps);
                      return steps;
                  }),
                  c.steps)
            << c.mm;
    }
}

TEST_F(FFYHandlerTest, FeedsMoveInTheWindowForwardOrBackAndARepeatedFeedIsSilent)
{
    ASSERT_NO_FATAL_FAILURE(bootCalibrated());
    window(false);
    feed(1.5f);
    EXPECT_EQ(moves(), "") << "outside the window nothing moves";
    window(true);
    EXPECT_EQ(moves(), "120");
    EXPECT_EQ(lastStrategy(), "Forward");
    EXPECT_EQ(m_states->take(), "120/1.5");
    feed(1.5f);
    EXPECT_EQ(moves(), "");
    EXPECT_EQ(m_states->take(), "") << "the same feed again: no command, no report";
    feed(-0.5f);
    EXPECT_EQ(moves(), "-160");
    EXPECT_EQ(lastStrategy(), "Back");
    EXPECT_EQ(m_states->take(), "-40/-0.5");
    dropHandler();

    // Without a Forward strategy the feed moves with Default.
    ASSERT_NO_FATAL_FAILURE(bootCalibrated(replaced(FFYTest::machineConfiguration(),
                                                    "<StrategyName>\"Forward\"</StrategyName>",
                                                    "<StrategyName>\"Spare\"</StrategyName>")));
    feed(1.0f);
    EXPECT_EQ(moves(), "80");
    EXPECT_EQ(lastStrategy(), "Default");
}

TEST_F(FFYHandlerTest, TheBalanceShiftsTheOriginOfTheNextFeedWhileStepMovesGoWhereTheySay)
{
    ASSERT_NO_FATAL_FAILURE(bootCalibrated());
    feed(1.5f);
    EXPECT_EQ(moves(), "120");
    EXPECT_EQ(m_states->take(), "120/1.5");
    balance(5);
    EXPECT_EQ(moves(), "") << "nothing moves at the balance change";
    EXPECT_EQ(m_states->take(), "120/1.5");
    EXPECT_EQ(onHandler<int32_t>([this] { return m_handler->getDeviceUnitMappingOrigin(); }), 20);
    feed(1.5f);
    EXPECT_EQ(moves(), "20");
    EXPECT_EQ(m_states->take(), "140/1.5");
    // Absolute: the origin is not added, and the range does not clamp. The table reads the
    // millimetres of the nearest row to -420 relative steps, its last one.
    steps(-400, 1);
    EXPECT_EQ(moves(), "-540");
    EXPECT_EQ(m_states->take(), "-400/-5");
    steps(600, 1);
    EXPECT_EQ(m_states->take(), "600/5");
}

TEST_F(FFYHandlerTest, AnImmediateStepMoveDropsTheWaitingFeed)
{
    ASSERT_NO_FATAL_FAILURE(bootCalibrated());
    window(false);
    feed(1.5f);
    steps(-200, 0);
    EXPECT_EQ(moves(), "") << "both wait for the window";
    steps(100, 1);
    EXPECT_EQ(moves(), "100");
    EXPECT_EQ(lastStrategy(), "Default");
    EXPECT_EQ(m_states->take(), "100/1.3") << "midway between the rows at 96 and 104: the higher";
    window(true);
    EXPECT_EQ(moves(), "") << "the dropped moves stay dropped";
}

TEST_F(FFYHandlerTest, WhileTheCurrentIsOffOnlyTheTargetChangesAndSwitchingItOnCalibratesToIt)
{
    ASSERT_NO_FATAL_FAILURE(bootCalibrated());
    request([](CRequests& r) { r.current.send(1); });
    EXPECT_EQ(moves(), "0") << "the CurrentOff strategy loaded by a motion of 0";
    EXPECT_EQ(lastStrategy(), "CurrentOff");
    EXPECT_EQ(m_states->take(), "0/0");
    feed(2.0f);
    request([](CRequests& r) { r.calibrate.send(1); });
    EXPECT_EQ(moves(), "");
    EXPECT_EQ(target(), 160);

    window(false);
    request([](CRequests& r) { r.current.send(0); });
    EXPECT_EQ(moves(), "") << "the calibration waits for the window";
    window(true);
    EXPECT_EQ(moves(), "-1040 640");
    EXPECT_EQ(m_states->take(), "160/2");
    request([](CRequests& r) { r.current.send(0); });
    EXPECT_EQ(moves(), "") << "switching on while on does nothing";
}

TEST_F(FFYHandlerTest, TheRemainderCarriesWhatRoundingLeftWhateverTheMappingOrigin)
{
    struct Case
    {
        const char* origin;
        std::vector<int32_t> targets;
        const char* report;
    };
    // 0.01 mm is 0.8 steps: 0.8 -> 1 (0.2 short), 0.6 -> 1, 0.4 -> 0, 1.2 -> 1, 1.0 -> 1. With
    // the logical origin 1.0 every feed lies 80 steps lower and leaves the same remainder.
    const Case cases[] = {{"0.0", {1, 1, 0, 1, 1}, "120/1.5"},
                          {"1.0", {-79, -79, -80, -79, -79}, "40/1.5"}};
    for (const Case& c : cases)
    {
        ASSERT_NO_FATAL_FAILURE(bootCalibrated(
            replaced(FFYTest::machineConfiguration(), "<LogicalUnitMappingOrigin>0.0 ",
                     std::string("<LogicalUnitMappingOrigin>") + c.origin + " ")));
        std::vector<int32_t> targets;
        for (int i = 0; i < 5; ++i)
        {
            feed(0.01f);
            targets.push_back(target());
        }
        EXPECT_EQ(targets, c.targets) << "origin " << c.origin;
        const double diff = onHandler<double>([this] { return m_handler->getDiff(); });
        EXPECT_LE(std::fabs(diff), 0.5 / 80 + 1e-9) << "at most half a step carried";
        // The report shows the feed in the logical frame, origin included.
        m_states->take();
        feed(1.5f);
        EXPECT_EQ(m_states->take(), c.report) << "origin " << c.origin;
        dropHandler();
        moves();
    }
}

TEST_F(FFYHandlerTest, BadFeedsAndRangesChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(bootCalibrated());
    CMDITest::CZoneTraces traces({"FFYQD5"});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    feed(nan);
    feed(inf);
    range(nan, 1.0f, 1.0f);
    range(0.0f, inf, 1.0f);
    EXPECT_EQ(moves(), "");
    EXPECT_EQ(m_states->take(), "");
    EXPECT_EQ(m_drive->take(ENABLE), "");
    EXPECT_EQ(m_drive->take(SPEED_LIMIT), "");
    std::string traced;
    for (const std::string& line : traces.take())
        traced += line + "\n";
    EXPECT_NE(traced.find("work feed nan ignored"), std::string::npos) << traced;
    EXPECT_NE(traced.find("traversing range nan..1 stroke 1 ignored"), std::string::npos) << traced;
    // A huge finite feed is clamped.
    feed(3e38f);
    EXPECT_EQ(moves(), "400");
    EXPECT_LE(std::fabs(onHandler<double>([this] { return m_handler->getDiff(); })), 0.5 / 80);
}

TEST_F(FFYHandlerTest, TheRangeKeepsTheWindowOpenForItsLargestMove)
{
    ASSERT_NO_FATAL_FAILURE(bootCalibrated());
    const auto asked = [](int32_t us) {
        return std::string(ENABLE) + "=" + std::to_string(us) + "!";
    };
    // The stroke is tried from every step of the range, each read back as the millimetres of
    // its nearest row: rows lie 8 steps apart, and a step midway between two takes the higher
    // one, 4 steps ahead, so 2 mm (160 steps) need up to 164.
    range(-1.0f, 2.0f, 2.0f);
    EXPECT_EQ(m_drive->take(ENABLE), asked(profileAt(164)));
    range(-1.0f, 2.0f, 0.0f);
    EXPECT_EQ(m_drive->take(ENABLE), asked(0)) << "no stroke";
    // The walk ends at the device range although the upper bound lies beyond the last row;
    // from 3.0 mm on the stroke is clamped, so the largest move stays 164 steps.
    range(-1.0f, 50.0f, 2.0f);
    EXPECT_EQ(m_drive->take(ENABLE), asked(profileAt(164)));
    range(1.0f, 1.0f, 2.0f);
    EXPECT_EQ(m_drive->take(ENABLE), asked(0)) << "equal bounds";
    dropHandler();

    // Without a table the stroke is tried once, from the lower bound.
    ASSERT_TRUE(configure(FFYTest::machineConfiguration(), ""));
    range(4.0f, 4.5f, 2.0f);
    EXPECT_EQ(m_drive->take(ENABLE),
              std::string(ENABLE) + "=" + std::to_string(profileAt(80)) + "!");
    EXPECT_LT(profileAt(80), profileAt(164));
}

TEST_F(FFYHandlerTest, LongFeedsLimitTheShaftSpeedAndShortOnesLiftTheLimit)
{
    ASSERT_NO_FATAL_FAILURE(bootCalibrated());
    struct Case
    {
        float lower, upper;
        std::string asked;
    };
    // MaxSpeed 1000 rpm up to 4 mm, 100 rpm less per mm beyond.
    const std::string limit = std::string(SPEED_LIMIT) + "@";
    const Case cases[] = {
        {-1.0f, 5.0f, limit + "900"},
        {-6.0f, 2.0f, limit + "800"},
        {0.0f, 3.0f, std::string(SPEED_LIMIT) + "=0"}, // lifted
        {0.0f, 3.0f, ""},                              // nothing in force
        {-4.0f, 4.0f, ""},                             // exactly 4 mm is unlimited
        {0.0f, 4.493f, limit + "950"},                 // 950.7 cut
        {-4.493f, 1.0f, ""},                           // the same limit
        {0.0f, 13.5f, limit + "50"},                   // below 55: the drive stops in it
        {0.0f, 15.0f, limit + "1"},                    // -100 computed
        {-20.0f, 0.0f, ""},                            // -600: still 1
    };
    for (const Case& c : cases)
    {
        range(c.lower, c.upper, 0.0f);
        EXPECT_EQ(m_drive->take(SPEED_LIMIT), c.asked) << c.lower << ".." << c.upper;
    }
}

TEST_F(FFYHandlerTest, TheTableAnswersByTheNearestRowAndWithoutATableNothing)
{
    FFYQD5::CFFYStepperAdjustment table;
    int32_t at = 4;
    double mm = -9.0;
    EXPECT_FALSE(table.lookupBySteps(at, mm)) << "not loaded";
    EXPECT_EQ(at, 4);
    EXPECT_EQ(mm, -9.0);
    ASSERT_TRUE(FFYTest::readObject(FFYTest::machineTable(), table));
    ASSERT_TRUE(table.prepare());
    struct Case
    {
        int32_t steps, row;
        double mm;
    };
    // Rows every 8 steps: 4 lies in the middle of 0 and 8 and takes the higher Step.
    const Case cases[] = {{4, 8, 0.1}, {3, 0, 0.0}, {-4, 0, 0.0}, {-5, -8, -0.1}, {1000, 400, 5.0}};
    for (const Case& c : cases)
    {
        at = c.steps;
        EXPECT_TRUE(table.lookupBySteps(at, mm)) << c.steps;
        EXPECT_EQ(at, c.row) << c.steps;
        EXPECT_NEAR(mm, c.mm, 1e-12) << c.steps;
    }

    // A handler without a table keeps its millimetres on a step move.
    ASSERT_TRUE(configure(FFYTest::machineConfiguration(), ""));
    m_states->take();
    feed(1.5f);
    steps(50, 1);
    EXPECT_EQ(m_states->take(), "50/1.5");
}

TEST_F(FFYHandlerTest, TheDefaultStrategyFollowsTheMessageAndTheButtonholeCalibration)
{
    ASSERT_NO_FATAL_FAILURE(bootCalibrated());
    const int32_t before = profileAt(100);
    request([](CRequests& r) { r.strategy.send(std::string("Back")); });
    EXPECT_EQ(defaultStrategy(), "Back");
    EXPECT_EQ(profileAt(100), before) << "the profile stays";
    request([](CRequests& r) { r.strategy.send(std::string("Unknown")); });
    EXPECT_EQ(defaultStrategy(), "Default");
    request([](CRequests& r) { r.mode.send(1, CFFYHandler::CALIBRATION_BUTTONHOLE); });
    EXPECT_EQ(defaultStrategy(), "LMSCalibration");
    steps(40, 1);
    EXPECT_EQ(lastStrategy(), "LMSCalibration");
    request([](CRequests& r) { r.mode.send(1, 3); });
    EXPECT_EQ(defaultStrategy(), "Default");
    dropHandler();

    ASSERT_NO_FATAL_FAILURE(
        bootCalibrated(replaced(FFYTest::machineConfiguration(), "<StrategyName>\"LMSCalibration\"",
                                "<StrategyName>\"Spare\"")));
    request([](CRequests& r) { r.mode.send(1, CFFYHandler::CALIBRATION_BUTTONHOLE); });
    EXPECT_EQ(defaultStrategy(), "Default");
}

TEST_F(FFYHandlerTest, AConfigurationThatCannotWorkIsRefusedNamingAttributeAndValue)
{
    const std::string machine = FFYTest::machineConfiguration();
    struct Case
    {
        std::string xml;
        const char* error;
    };
    const Case cases[] = {
        {replaced(machine, "<LogicalUnitRangeMax>5.0 ", "<LogicalUnitRangeMax>-5.0 "),
         "LogicalUnitRangeMin -5 equals LogicalUnitRangeMax"},
        {replaced(machine, "<DeviceUnitRangeMax>400 ", "<DeviceUnitRangeMax>-400 "),
         "DeviceUnitRangeMin -400 equals DeviceUnitRangeMax"},
        {replaced(machine, "<StrategyName>\"CurrentOff\"</StrategyName>",
                  "<StrategyName>\"Off\"</StrategyName>"),
         "StepperRampStrategies has no strategy \"CurrentOff\""},
    };
    for (const Case& c : cases)
    {
        CMDITest::CTraceCapture traces;
        EXPECT_FALSE(configure(c.xml)) << c.error;
        EXPECT_EQ(traces.take(CFFYHandler::className),
                  std::string("2 ") + CFFYHandler::className + ": " + c.error);
        EXPECT_EQ(m_states->take(), "") << "a refused configuration reports nothing";
        m_ffy->run([this] { m_handler.reset(); });
    }
}

} // namespace FFYHandler
