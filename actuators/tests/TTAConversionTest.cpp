// The thread tension's conversions between tension and steps, as tables: the calibrated line
// through S_lo 100 and S_hi 350 (Lo 1.5, Hi 4.0, turning point 4.0, factor 1.25: 1000 steps per
// tension below 0.4 and 1250 above) with its rounding and step limit, which parameters select
// it, the table of the machine's configuration in single precision, and the configurations the
// handler refuses because a conversion could not work with them.
#include "TTATestSupport.h"

#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace TTAConversion
{

using MSGITest::CTestThread;
using TTAKR7::CTTAHandler;
using TTATest::replaced;
using EConversion = CTTAHandler::EConversion;

class TTAConversionTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        TTAI::CMsgTTAStepperStateChanged::resetLastMessage();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CTTAHandler::STEPPER_NAME, &m_stepper);
        m_tta = std::make_unique<CTestThread>("TTA", 1);
        m_tta->run([this] { m_publisher = std::make_unique<TTATest::CPublisher>(); });
    }
    void TearDown() override
    {
        m_tta->run([this] {
            m_handler.reset();
            m_publisher.reset();
        });
        m_tta.reset();
        IOPI::IIOPointMGR::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        TTAI::CMsgTTAStepperStateChanged::resetLastMessage();
        CMessagingFixture::TearDown();
    }

    bool configure(const std::string& xml)
    {
        bool taken = false;
        m_tta->run([&] {
            m_handler = std::make_unique<CTTAHandler>(m_tta->get());
            taken = TTATest::readConfiguration(xml, *m_handler) && m_handler->configure();
        });
        OXF::waitAllIdle();
        return taken;
    }
    void publish(int id, PARI::CVariant* value)
    {
        m_tta->run([&] { m_publisher->publish(id, value); });
    }
    void publishCalibration(int32_t lower = 100, int32_t higher = 350, bool done = true)
    {
        m_tta->run([&] { m_publisher->publishCalibration(lower, higher, done); });
    }
    template <class T> T onHandler(const std::function<T(CTTAHandler&)>& fn)
    {
        T result{};
        m_tta->run([&] { result = fn(*m_handler); });
        return result;
    }
    // "<steps>", "table" (no calibration) or "refused".
    std::string calibrated(double scaled)
    {
        return onHandler<std::string>([scaled](CTTAHandler& h) {
            int32_t steps = 0;
            switch (h.convertTensionToStepsCalibrated(scaled, steps))
            {
            case EConversion::eConverted:
                return std::to_string(steps);
            case EConversion::eNoCalibration:
                return std::string("table");
            default:
                return std::string("refused");
            }
        });
    }
    // The tension of the steps, "none" when the conversion answers false.
    std::string calibratedBack(int32_t steps)
    {
        return onHandler<std::string>([steps](CTTAHandler& h) {
            double tension = 0.0;
            if (!h.convertStepsToTensionCalibrated(steps, tension))
                return std::string("none");
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", tension);
            return std::string(text);
        });
    }

    IOPITest::CFakeStepper m_stepper;
    std::unique_ptr<CTestThread> m_tta;
    std::unique_ptr<CTTAHandler> m_handler;
    std::unique_ptr<TTATest::CPublisher> m_publisher;
};

TEST_F(TTAConversionTest, TheCalibratedLineGoesBothWays)
{
    ASSERT_TRUE(configure(TTATest::machineConfiguration()));
    publishCalibration();
    // Below the turning point 1000 steps per tension, above it 1250: scaled 3.0 gives
    // 350 + (3.0 - 4.0) x 250 / 2.5 = 250, scaled 6.0 gives 350 + 2.0 x 250 / 2.5 x 1.25 = 600.
    struct Case
    {
        double scaled;
        const char* steps;
        const char* back;
    };
    const Case cases[] = {
        {3.0, "250", "0.3"}, {6.0, "600", "0.6"},   {4.4, "400", "0.44"},
        {1.0, "50", "0.1"},  {0.0, "-49", "0.001"}, // below 0: -50 + 0.5 cut toward zero
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(calibrated(c.scaled), c.steps) << c.scaled;
        EXPECT_EQ(calibratedBack(std::stoi(c.steps)), c.back) << c.steps;
    }
    EXPECT_EQ(onHandler<double>([](CTTAHandler& h) { return h.getTurningPointSteps(); }), 350.0);
}

TEST_F(TTAConversionTest, TheCalibratedStepsAreRoundedHalfUpAndCutToTheStepLimit)
{
    ASSERT_TRUE(configure(TTATest::machineConfiguration()));
    // S_lo 245, S_hi 250: r = 250 + 2 x (scaled - 4): scaled 3.75 gives r = 249.5 exactly,
    // scaled -122.35 gives r = -2.7; r + 0.5 is cut toward zero.
    publishCalibration(245, 250);
    EXPECT_EQ(calibrated(3.75), "250");
    EXPECT_EQ(calibrated(-122.35), "-2");
    EXPECT_EQ(calibrated(-2e10), "refused") << "no 32-bit count holds it";

    // Scaled 10.0 is 1100 steps, above DeviceUnitRangeMax 900. The published range maximum
    // counts only while its calibration is done.
    publishCalibration();
    struct Case
    {
        const char* setup;
        PARI::CVariant* done;
        PARI::CVariant* max;
        const char* steps;
    };
    const Case cases[] = {
        {"nothing published", nullptr, nullptr, "900"},
        {"max without done", nullptr, new PARI::CVariant(int32_t(700)), "900"},
        {"done false", new PARI::CVariant(false), new PARI::CVariant(int32_t(700)), "900"},
        {"done true", new PARI::CVariant(true), new PARI::CVariant(int32_t(700)), "700"},
        {"done true, max 2000", new PARI::CVariant(true), new PARI::CVariant(int32_t(2000)),
         "1100"},
    };
    for (const Case& c : cases)
    {
        publish(PARI::SRC_TTA_DEVICE_UNIT_RANGE_CALIBRATION_DONE, c.done);
        publish(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX, c.max);
        EXPECT_EQ(calibrated(10.0), c.steps) << c.setup;
    }
    EXPECT_EQ(calibrated(1e300), "2000") << "far above every count: the limit";
}

TEST_F(TTAConversionTest, TheCalibrationParametersDecideWhetherTheLineIsUsed)
{
    ASSERT_TRUE(configure(TTATest::machineConfiguration()));
    EXPECT_EQ(calibrated(3.0), "table");
    EXPECT_EQ(calibratedBack(250), "none");
    EXPECT_EQ(onHandler<double>([](CTTAHandler& h) { return h.getTurningPointSteps(); }), -1.0);
    publish(PARI::SRC_TTA_LOWER_TENSION_STEPS, new PARI::CVariant(int32_t(100)));
    publish(PARI::SRC_TTA_HIGHER_TENSION_STEPS, new PARI::CVariant(int32_t(350)));
    EXPECT_EQ(calibrated(3.0), "table") << "the done flag is missing";
    // Published false, it still has a value: its value is not looked at.
    publish(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE, new PARI::CVariant(false));
    EXPECT_EQ(calibrated(3.0), "250");
    publish(PARI::SRC_TTA_LOWER_TENSION_STEPS, nullptr);
    EXPECT_EQ(calibrated(3.0), "table") << "S_lo without a value";
    // Equal step counts describe no line (they would divide by zero).
    publishCalibration(350, 350);
    EXPECT_EQ(calibrated(3.0), "table");
    EXPECT_EQ(calibratedBack(350), "none");
    publishCalibration();
    EXPECT_EQ(calibrated(std::numeric_limits<double>::infinity()), "refused");
    EXPECT_EQ(calibrated(std::numeric_limits<double>::quiet_NaN()), "refused");
}

TEST_F(TTAConversionTest, TheTableInterpolatesInSinglePrecisionAndTruncatesTheIncrement)
{
    // The machine's table from -0.2 to 1.2: 0 30 60 100 200 230 300 370 440 510 580 650 720 800
    // 880. Expected values from python3 with struct's single precision, step by step as the
    // conversion goes (tools: f32 = struct.unpack('f', struct.pack('f', x))):
    //   0.25: t = 0.25, bracket 4 [0.2000000030, 0.3000000045], f = 0.049999997,
    //         200 + int(30 x f / 0.1f) = 200 + int(14.99999...) = 214.
    //   0.2:  the grid point lies in bracket 3 (the first found), f = 0.1000000015: 200.
    //   -0.2: t = -0.199 (the reduction cuts toward zero), bracket 0: 0. 1.2 (MAX): bracket 14,
    //   the last entry without interpolation: 880. 1.0: f = 0.0999999866, 650 + 69 = 719.
    //   Outside the bounds the bound stands for the tension: -0.5 as -0.2, 5.0 as 1.2.
    ASSERT_TRUE(configure(TTATest::machineConfiguration()));
    struct Case
    {
        float tension;
        int32_t steps;
    };
    const Case cases[] = {{0.25f, 214}, {0.2f, 200}, {-0.2f, 0}, {1.2f, 880},
                          {1.0f, 719},  {0.3f, 230}, {-0.5f, 0}, {5.0f, 880}};
    for (const Case& c : cases)
        EXPECT_EQ(onHandler<int32_t>(
                      [&](CTTAHandler& h) { return h.convertTensionToStepsByTable(c.tension); }),
                  c.steps)
            << c.tension;

    struct Back
    {
        int32_t steps;
        bool found;
        double tension;
    };
    const Back backs[] = {
        {215, true, 0.25}, {0, true, -0.2}, {880, true, 1.2}, {881, false, 0.0}, {-1, false, 0.0}};
    for (const Back& b : backs)
    {
        double tension = 0.0;
        EXPECT_EQ(onHandler<bool>([&](CTTAHandler& h) {
                      return h.convertStepsToTensionByTable(b.steps, tension);
                  }),
                  b.found)
            << b.steps;
        if (b.found)
        {
            EXPECT_NEAR(tension, b.tension, 1e-7) << b.steps;
        }
    }
    // Equal neighbours give no tension.
    m_tta->run([this] { m_handler.reset(); });
    ASSERT_TRUE(configure(replaced(TTATest::machineConfiguration(), " 0 30 60 ", " 0 0 60 ")));
    EXPECT_FALSE(onHandler<bool>([](CTTAHandler& h) {
        double tension = 0.0;
        return h.convertStepsToTensionByTable(0, tension);
    }));
}

TEST_F(TTAConversionTest, AConfigurationAConversionCannotWorkWithIsRefused)
{
    const std::string machine = TTATest::machineConfiguration();
    struct Case
    {
        std::string xml;
        const char* error;
    };
    const Case cases[] = {
        {replaced(replaced(machine, "SIZE=\"15 \"", "SIZE=\"14 \""), " 800 880", " 800"),
         "TAV_THREAD_TENSION_TABLE holds 14 entries, 15 wanted for TAV_THREAD_TENSION_MIN -0.2 "
         "to TAV_THREAD_TENSION_MAX 1.2"},
        {replaced(replaced(replaced(machine, "SIZE=\"15 \"", "SIZE=\"1 \""),
                           "0 30 60 100 200 230 300 370 440 510 580 650 720 800 880", "0"),
                  "<TAV_THREAD_TENSION_MAX>1.2 ", "<TAV_THREAD_TENSION_MAX>-0.15 "),
         "TAV_THREAD_TENSION_TABLE holds 1 entries, 2 wanted for TAV_THREAD_TENSION_MIN -0.2 to "
         "TAV_THREAD_TENSION_MAX -0.15"},
        {replaced(machine, "<TAV_THREAD_TENSION_MAX>1.2 ", "<TAV_THREAD_TENSION_MAX>-0.2 "),
         "TAV_THREAD_TENSION_MIN -0.2 is not below TAV_THREAD_TENSION_MAX -0.2"},
        {replaced(machine, "<CalibrationTensionHigh>4.0 ", "<CalibrationTensionHigh>1.5 "),
         "CalibrationTensionHigh 1.5 equals CalibrationTensionLow 1.5"},
        {replaced(machine, "<TensionTurningPoint>4.0 ", "<TensionTurningPoint>1.5 "),
         "TensionTurningPoint 1.5 equals CalibrationTensionLow 1.5"},
        {replaced(machine, "<TensionHighFactor>1.25 ", "<TensionHighFactor>0 "),
         "TensionHighFactor 0 is not above 0"},
        {replaced(machine, "<StrategyName>\"Calibrate\"</StrategyName>",
                  "<StrategyName>\"Other\"</StrategyName>"),
         "StepperRampStrategies has no strategy \"Calibrate\""},
    };
    for (const Case& c : cases)
    {
        CMDITest::CTraceCapture traces;
        EXPECT_FALSE(configure(c.xml)) << c.error;
        EXPECT_EQ(traces.take(CTTAHandler::className),
                  std::string("2 ") + CTTAHandler::className + ": " + c.error);
        m_tta->run([this] { m_handler.reset(); });
    }
    MSGI::CMsgPtr<TTAI::CMsgTTAStepperStateChanged> last;
    TTAI::CMsgTTAStepperStateChanged::getLastMessage(last);
    EXPECT_TRUE(last.isNull()) << "a refused configuration reports nothing";
}

} // namespace TTAConversion
