// The pressure-controller strategies: the spring model and the minimum pressure, the three
// controllers (limits, dead zones, integral and derivative), when a correction is computed (the
// actuator settled, the shaft standing or in "FFY_Enable"), the observables and the life cycle.
// The strategies live on a framework thread of their own, as on the presser-foot thread.
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "presser_foot/PCS/CPCSPressureControllerStratConstant.h"
#include "presser_foot/PCS/CPCSPressureControllerStratFloating.h"
#include "presser_foot/PCS/CPCSPressureControllerStratRegulation.h"
#include "presser_foot/PCSI/CPressureControllerInput.h"
#include "presser_foot/PCSI/CPressureControllerResult.h"
#include "presser_foot/tests/PCSTestSupport.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using PCS::CBasePressureController;

struct CSample
{
    int32_t required = 3000;
    float steady = 1.0f;
    float calculated = 1.0f;
    float actuator = -2.0f;
    bool moving = false;
    OSSI::TimeStamp stamp = 1'000'000'000;
};

class PCSPressureControllerTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        m_pfp = std::make_unique<MSGITest::CTestThread>("PFP", 22);
    }
    void TearDown() override
    {
        m_pfp->run([this] {
            m_strategies.clear();
            UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender sender;
            sender.send(0);
        });
        OXF::waitAllIdle();
        m_pfp.reset();
        CMessagingFixture::TearDown();
    }

    // A strategy read from the machine's object (with one edit), initialised and started on the
    // strategies' thread; it lives until the test ends.
    template <class T> T& make(const std::string& from = "", const std::string& to = "")
    {
        T* made = nullptr;
        m_pfp->run([&] {
            auto strategy = std::make_unique<T>();
            std::string text = PCSTest::machineObject(T::className);
            if (!from.empty())
                text = PCSTest::replaced(text, from, to);
            EXPECT_TRUE(PCSTest::readInto(*strategy, text));
            strategy->initialize(SYMI::CStepTokenPtr());
            strategy->start();
            made = strategy.get();
            m_strategies.push_back(std::move(strategy));
        });
        return *made;
    }

    float target(CBasePressureController& strategy, const CSample& s)
    {
        float target = 0.0f;
        m_pfp->run([&] {
            PCSI::CFabricThicknessResult thickness;
            thickness.steadyThickness = s.steady;
            thickness.calculatedThickness = s.calculated;
            thickness.actuatorPosition = s.actuator;
            thickness.actuatorMoving = s.moving;
            thickness.timeStamp = s.stamp;
            PCSI::CPressureControllerInput input;
            input.fill(s.required, thickness);
            PCSI::CPressureControllerResult result;
            EXPECT_TRUE(strategy.calculate(input, result));
            target = result.actuatorTarget;
        });
        return target;
    }

    void driveState(int32_t state)
    {
        m_pfp->run([&] {
            UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender sender;
            sender.send(state);
        });
        OXF::waitAllIdle();
    }

    void window(const std::string& name, bool in)
    {
        m_pfp->run([&] {
            UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender sender;
            sender.send(&name, in, 1, 0, nullptr, nullptr);
        });
        OXF::waitAllIdle();
    }

    static int receiversOf(const std::string& name)
    {
        return UMSI::CMsgUMSPositionWindowReached::CWindowManager::getInstance().getReceiverCount(
            name);
    }

    std::unique_ptr<MSGITest::CTestThread> m_pfp;
    std::vector<std::unique_ptr<CBasePressureController>> m_strategies;
};

// The first sample after start: required 3000 mN, thicknesses 1.0 mm, actuator at -2.0 mm. The
// values of each row are the worked example's; python3 evaluates the formulas once more.
TEST_F(PCSPressureControllerTest, TheFirstSampleCorrectsByTheSpringModelsDeviation)
{
    const char* script =
        "pre, rate, req, t, a = 3.0, 0.635, 3000, 1.0, -2.0\n"
        "pof = pre + rate * (t - a)\n"
        "pr = max(req / 1000.0 + rate * t * (1 - 1.0), t * 0.6 + 5.0)\n"
        "e = (pr - pof) / rate\n"
        "def pid(p, dz):\n"
        "    u = max(min(e * p + 0.0, 2.99), -2.99)\n"
        "    return 0.0 if -dz < u < dz else u\n"
        "c = e * 0.1\n"
        "print(pid(0.77, 0.099), pid(0.66, 0.03), 0.0 if -0.099 < c < 0.099 else c)\n";
    FILE* pipe = ::popen(("python3 -c \"" + std::string(script) + "\"").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
    ::pclose(pipe);
    std::istringstream fields(line);
    double python[3] = {};
    fields >> python[0] >> python[1] >> python[2];

    struct Row
    {
        CBasePressureController* strategy;
        double u;
    };
    const Row rows[] = {{&make<PCS::CPCSPressureControllerStratFloating>(), 0.8428},
                        {&make<PCS::CPCSPressureControllerStratRegulation>(), 0.7224},
                        {&make<PCS::CPCSPressureControllerStratConstant>(), 0.1094}};
    for (int i = 0; i < 3; ++i)
    {
        const Row& row = rows[i];
        EXPECT_NEAR(python[i], row.u, 1e-4) << row.strategy->getStrategyName();
        EXPECT_NEAR(target(*row.strategy, CSample{}), -2.0 - python[i], 1e-4)
            << row.strategy->getStrategyName();
        EXPECT_NEAR(row.strategy->getPressureOnFabric(), 4.905, 1e-4);
        EXPECT_NEAR(row.strategy->getPressureRequired(), 5.6, 1e-4) << "raised to the minimum";
        EXPECT_NEAR(row.strategy->getDeviationPressure(), 0.695, 1e-4);
        EXPECT_NEAR(row.strategy->getDeviationDistance(), 1.0945, 1e-4);
        EXPECT_NEAR(row.strategy->getDistanceCorrection(), row.u, 1e-4);
    }
}

// Deviations are given to the controllers directly: "Constant" 0.5 x 0.1 = 0.05 inside its dead
// zone of 0.099; "Floating" 5 x 0.77 beyond its limit of 2.99 either way.
TEST_F(PCSPressureControllerTest, OutputsAreLimitedAndSmallOnesFallIntoTheDeadZone)
{
    auto& constant = make<PCS::CPCSPressureControllerStratConstant>();
    auto& floating = make<PCS::CPCSPressureControllerStratFloating>();
    EXPECT_EQ(constant.getStrategyImpl().compute(0.5f, 0), 0.0f);
    EXPECT_NEAR(constant.getStrategyImpl().compute(5.0f, 0), 0.5f, 1e-6) << "no limit";
    EXPECT_NEAR(floating.getStrategyImpl().compute(5.0f, 0), 2.99f, 1e-6);
    floating.getStrategyImpl().reset();
    EXPECT_NEAR(floating.getStrategyImpl().compute(-5.0f, 0), -2.99f, 1e-6);

    // Through calculate: a required pressure that puts "Constant" at 0.5 mm leaves the target.
    // pressure on fabric 3.0 + 0.635 x 3.0 = 4.905; 0.5 mm more is 4.905 + 0.3175 = 5.2225 N,
    // below the minimum 5.6 at 1.0 mm: taken at steady 0 (minimum 5.0) and calculated 1.0.
    CSample sample;
    sample.steady = 0.0f;
    sample.required = 5222;
    EXPECT_NEAR(constant.getDeviationDistance(), 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(target(constant, sample), -2.0f);
    EXPECT_NEAR(constant.getDeviationDistance(), 0.5f, 1e-3);
}

// "Regulation": 0.05 mm lies within the band 0.099 and resets the integral; 0.5 mm over 10 ms
// adds 0.01 x 0.044 x 0.5 = 0.00022. "Floating": 1.0 then 0.8 mm 10 ms later gives the
// derivative (0.8 - 1.0) x 0.022 / 0.01 = -0.44 beside 0.8 x 0.77 = 0.616 and the integral
// 0.01 x 0.011 x 0.8 = 0.000088 (1.0 itself reset it): 0.176088.
TEST_F(PCSPressureControllerTest, TheIntegralFollowsItsBandsAndTheDerivativeTheChangeOverTime)
{
    auto& regulation = make<PCS::CPCSPressureControllerStratRegulation>();
    auto& pid = regulation.getStrategyImpl();
    pid.compute(0.5f, 10'000);
    ASSERT_NEAR(pid.getIntegral(), 0.00022f, 1e-7);
    pid.compute(0.05f, 10'000);
    EXPECT_EQ(pid.getIntegral(), 0.0f);
    pid.compute(0.5f, 10'000);
    pid.compute(0.5f, 10'000);
    EXPECT_NEAR(pid.getIntegral(), 0.00044f, 1e-7);
    pid.compute(-1.0f, 10'000);
    EXPECT_EQ(pid.getIntegral(), 0.0f) << "the anti-wind-up level";

    auto& floating = make<PCS::CPCSPressureControllerStratFloating>();
    auto& fpid = floating.getStrategyImpl();
    EXPECT_NEAR(fpid.compute(1.0f, 0), 0.77f, 1e-6) << "no derivative without a time";
    EXPECT_NEAR(fpid.compute(0.8f, 10'000), 0.176088f, 1e-5);
    // start forgets the previous deviation: no derivative for the next one.
    m_pfp->run([&] { floating.start(); });
    EXPECT_EQ(fpid.getLastDeviation(), 10000.0f);
    EXPECT_NEAR(fpid.compute(0.8f, 10'000), 0.616f + 0.000088f, 1e-5);
}

// A moving actuator: the target is its position, the controller and the time stamp are left,
// so the next controlled sample measures from the last controlled one (30 ms, not 10).
TEST_F(PCSPressureControllerTest, WhileTheActuatorMovesTheTargetIsItsPositionAndNoTimeIsTaken)
{
    auto& floating = make<PCS::CPCSPressureControllerStratFloating>();
    CSample sample;
    target(floating, sample);
    EXPECT_EQ(floating.getElapsedUs(), 0);
    const float deviation = floating.getDeviationDistance();
    sample.moving = true;
    sample.actuator = -1.0f;
    sample.stamp += 20'000'000;
    EXPECT_FLOAT_EQ(target(floating, sample), -1.0f);
    EXPECT_EQ(floating.getDistanceCorrection(), 0.0f);
    EXPECT_EQ(floating.getDeviationDistance(), deviation);
    EXPECT_EQ(floating.getStrategyImpl().getLastDeviation(), deviation);
    sample.moving = false;
    sample.actuator = -2.0f;
    sample.stamp += 10'000'000;
    target(floating, sample);
    EXPECT_EQ(floating.getElapsedUs(), 30'000);
}

TEST_F(PCSPressureControllerTest, WhileTheShaftMovesToAWindowOnlyFFYEnableLetsTheControllerAct)
{
    auto& floating = make<PCS::CPCSPressureControllerStratFloating>();
    EXPECT_EQ(receiversOf("FFY_Enable"), 1);
    driveState(1);
    EXPECT_FLOAT_EQ(target(floating, CSample{}), -2.0f) << "moving, not in the window";
    window("NPX_EnableThin", true);
    EXPECT_FLOAT_EQ(target(floating, CSample{}), -2.0f) << "another window";
    window("FFY_Enable", true);
    EXPECT_NEAR(target(floating, CSample{}), -2.8428f, 1e-4);
    window("FFY_Enable", false);
    EXPECT_FLOAT_EQ(target(floating, CSample{}), -2.0f);
    driveState(0);
    EXPECT_LT(target(floating, CSample{}), -2.0f) << "the shaft stands";
}

// A second initialise replaces the observer; destroying the strategy leaves the window.
TEST_F(PCSPressureControllerTest, ASecondInitialiseLeavesOneObserverAndTheStrategyLeavesTheWindow)
{
    auto& regulation = make<PCS::CPCSPressureControllerStratRegulation>();
    m_pfp->run([&] { regulation.initialize(SYMI::CStepTokenPtr()); });
    EXPECT_EQ(receiversOf("FFY_Enable"), 1);
    m_pfp->run([&] { m_strategies.clear(); });
    EXPECT_EQ(receiversOf("FFY_Enable"), 0);
}

// Trace 1: the five observables exist from the first sample on, named after the strategy, and
// follow every sample.
TEST_F(PCSPressureControllerTest, WithTraceOneTheFiveObservablesFollowEverySample)
{
    auto& regulation = make<PCS::CPCSPressureControllerStratRegulation>("<Trace>0 ", "<Trace>1 ");
    EXPECT_EQ(regulation.getObservable(CBasePressureController::ePressureOnFabric), nullptr);
    target(regulation, CSample{});
    const char* const names[] = {
        "Regulation_PressureOnFabric[N]: ", "Regulation_PressureRequired[N]: ",
        "Regulation_DeviationDistance[mm]: ", "Regulation_DistanceCorrection[mm]: ",
        "Regulation_DeviationPressure[N]: "};
    const float values[] = {4.905f, 5.6f, 1.0945f, 0.7224f, 0.695f};
    for (int i = 0; i < CBasePressureController::eObservableCount; ++i)
    {
        const auto* observable =
            regulation.getObservable(static_cast<CBasePressureController::EObservable>(i));
        ASSERT_NE(observable, nullptr) << names[i];
        EXPECT_EQ(observable->getName(), names[i]);
        EXPECT_NEAR(observable->getValue(), values[i], 1e-4) << names[i];
    }
    CSample second;
    second.actuator = -2.7224f;
    second.stamp += 10'000'000;
    target(regulation, second);
    EXPECT_NEAR(regulation.getObservable(CBasePressureController::ePressureOnFabric)->getValue(),
                3.0f + 0.635f * 3.7224f, 1e-4);

    // Without a divider no observable is made.
    auto& constant = make<PCS::CPCSPressureControllerStratConstant>();
    target(constant, CSample{});
    EXPECT_EQ(constant.getObservable(CBasePressureController::eDeviationPressure), nullptr);
}

TEST_F(PCSPressureControllerTest, CalculatingBeforeStartIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            PCS::CPCSPressureControllerStratConstant strategy;
            PCSTest::readInto(strategy, PCSTest::machineObject(
                                            PCS::CPCSPressureControllerStratConstant::className));
            PCSI::CPressureControllerInput input;
            PCSI::CPressureControllerResult result;
            strategy.calculate(input, result);
        },
        "calculates only initialised, configured and started");
}

} // namespace
