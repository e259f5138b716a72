// The presser foot pressure on the whole machine booted in this process on the virtual clock,
// over the machine's expression file: the manager "PFP" boots the statechart with the control
// unit, the measurement, the stepper handler and the hop from their stored objects; switched
// active with the "Constant" strategies, its second tick moves the stepper to the target the
// strategies give for the user's setting; a foot lowered onto 3.0 mm of fabric is measured
// there, which makes the needle position's next move wait for the thick fabric's window. A
// machine whose hop object is missing ends its start in the read phase.
#include "actuators/NPXI/CMsgNPXMoveToPositionMm.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "presser_foot/PFPI/CMsgPFPControlUnit.h"
#include "presser_foot/PFPI/CMsgPFPStepperMoveToPositionMm.h"
#include "presser_foot/PFPI/IPresserFootPressureMGR.h"
#include "presser_foot/PFPKR7/CPFPStepperHandler.h"
#include "presser_foot/PFPKR7/CPresserFootControlUnit.h"
#include "presser_foot/PFPKR7/CPresserFootHop.h"
#include "presser_foot/PFPKR7/CPresserFootPressure.h"
#include "presser_foot/PFPKR7/CPresserFootPressureMGR.h"
#include "tests/RoadTestSupport.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace PFPPressureRoad
{

using t52road::graph;

struct CProbe
{
    PFPI::CMsgPFPControlUnit::CMsgPFPControlUnitSender controlUnit;
    PFPI::CMsgPFPStepperMoveToPositionMm::CMsgPFPStepperMoveToPositionMmSender foot;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender change;
    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
    NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmSender needle;
    USSI::CMsgUSSState::CMsgUSSStateSender security;
};

class PresserFootPressureRoad : public t52road::CProbedMachineTest<CProbe>
{
protected:
    void SetUp() override
    {
        PFPI::CMsgPFPControlUnit::resetActive();
        CProbedMachineTest::SetUp();
        // The test plays the sewing controller's needle axis and moves the shaft itself.
        if (m_started)
            t52road::silenceSewingController();
    }
    void TearDown() override
    {
        CProbedMachineTest::TearDown();
        PFPI::CMsgPFPControlUnit::resetActive();
    }

    // The machine's statechart; read while every framework thread is idle.
    static PFPKR7::CPresserFootPressure* statechart()
    {
        auto* manager = dynamic_cast<PFPKR7::CPresserFootPressureMGR*>(
            PFPI::IPresserFootPressureMGR::getInstance());
        return manager != nullptr ? manager->getStatechart() : nullptr;
    }

    static double published(int id)
    {
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(id);
        return PARI::CParameter::hasValue(p, PARI::TEMP, true)
                   ? static_cast<double>(p->getValue(PARI::TEMP, true)->getFloat())
                   : -1000.0;
    }

    // Steps the clock until the stepper stands still, at most the ticks given.
    void untilStill(int ticks)
    {
        for (int tick = 0; tick < ticks; ++tick)
        {
            OXF::stepTicks(1);
            OXF::waitAllIdle();
            int32_t steps = 0;
            if (statechart()->getStepper().getPositionSteps(steps) &&
                published(PARI::TAV_PRESSER_FOOT_STEPPER_POSITION) != -1000.0)
                return;
        }
    }
};

TEST_F(PresserFootPressureRoad, TheSecondTickMovesTheStepperToTheTargetOfTheConstantStrategies)
{
    ASSERT_TRUE(m_started);
    PFPKR7::CPresserFootPressure* foot = statechart();
    ASSERT_NE(foot, nullptr) << "the manager PFP made its statechart";
    EXPECT_EQ(std::string(foot->getCurrentStateName()), "PositionPresserFoot");
    EXPECT_EQ(std::string(foot->getHop()->getCurrentStateName()), "Idle");
    EXPECT_EQ(foot->getTimeMs(), 20);
    EXPECT_EQ(foot->getPressureRangeEnd(), -434);
    EXPECT_EQ(foot->getHop()->getMaxHopSteps(), 40);
    EXPECT_EQ(foot->getControlUnit().getCurrentSetName(), "Constant");
    EXPECT_EQ(foot->getControlUnit().getNewEbyFootPositionMm(), 2.0);
    EXPECT_EQ(published(PARI::SRC_CALIBRATION_PFP_UPPER_BOUND), 0.0) << "the public set";
    EXPECT_NEAR(published(PARI::TAV_PFP_SPRING_RATE), 0.635, 1e-6);

    // The boot's calibration ran in "PFP_Clearance"; the foot goes to 9.0 mm (-59 steps, the
    // height 10.5 - 59 / 39.5 = 9.00633 mm), above 1.0 mm of fabric.
    send([](CProbe& p) { p.panel.send("FabricThickness", 1.0); });
    send([](CProbe& p) { p.foot.send(9.0); });
    untilStill(200);
    ASSERT_TRUE(foot->getStepper().isCalibrated());
    EXPECT_EQ(foot->getStepper().getPosition(), -59);

    // The user's setting 50 percent: 13500 mN. Then pressure control.
    send([](CProbe& p) {
        static_cast<void>(p.change.sendLong(PARI::TAV_PRESSER_FOOT_PRESSURE, 50));
    });
    EXPECT_EQ(foot->getControlUnit().getPressureSetting().getPressure(), 13500);
    send([](CProbe& p) { p.controlUnit.send(true); });
    EXPECT_EQ(std::string(foot->getCurrentStateName()), "wait");
    OXF::stepMs(20);
    OXF::waitAllIdle();
    EXPECT_EQ(std::string(foot->getCurrentStateName()), "ControlPressure");
    EXPECT_EQ(foot->getStepper().getPosition(), -59) << "the first tick only leads on";
    OXF::stepMs(20);
    OXF::waitAllIdle();
    // By hand, with a = 9.00633 mm (the stepper's height), the shaft standing:
    //   thickness "Constant": calculated 0, steady = the measured foot;
    //   setting "Constant": required = nominal 13500 mN (no correction, below 22000);
    //   controller "Constant": on fabric 3.0 + 0.635 x (0 - a) = -2.71902 N; required 13.5 N
    //     (ControlFactor 1.0 adds nothing; above the minimum 5.0 + 0.6 x steady); deviation
    //     16.21902 N = 25.54176 mm; u = 0.1 x 25.54176 = 2.55418 (outside the dead zone 0.099);
    //     target a - u = 6.45215 mm;
    //   the handler: (6.45215 - 10.5) x 39.5 = -159.89, cut to -159, inside -434 .. 0.
    EXPECT_NEAR(std::stod(t52road::observable("PresserFootStepperPosition[mm]: ")), 6.45215, 1e-4);
    // Off before the next tick: the foot ends where that step sent it.
    send([](CProbe& p) { p.controlUnit.send(false); });
    EXPECT_EQ(std::string(foot->getCurrentStateName()), "PositionPresserFoot");
    untilStill(200);
    EXPECT_EQ(foot->getStepper().getPosition(), -159);
}

TEST_F(PresserFootPressureRoad, AFootOnThickFabricMakesTheNeedlesNextMoveWaitForTheThickWindow)
{
    ASSERT_TRUE(m_started);
    PFPKR7::CPresserFootPressure* foot = statechart();
    ASSERT_NE(foot, nullptr);
    // 3.0 mm of fabric under a stepper sent to 2.0 mm: the foot stays on the fabric.
    send([](CProbe& p) { p.panel.send("FabricThickness", 3.0); });
    send([](CProbe& p) { p.foot.send(2.0); });
    untilStill(400);
    OXF::stepMs(50);
    EXPECT_NEAR(published(PARI::TAV_PRESSER_FOOT_POSITION), 3.0, 0.14);

    ASSERT_NO_FATAL_FAILURE(shaftTo("UMS_ObserveHammer"));
    const double before = graph("stNeedlePositionX");
    send([](CProbe& p) { p.needle.send(1.5f, 0); });
    // "NPX_EnableThin" (116 .. 28) begins before "NPX_EnableThick" (124 .. 20).
    ASSERT_NO_FATAL_FAILURE(shaftTo("NPX_EnableThin"));
    EXPECT_EQ(graph("stNeedlePositionX"), before) << "the thin fabric's window is not enough";
    ASSERT_NO_FATAL_FAILURE(shaftTo("USC_NeedleStopTop"));
    EXPECT_EQ(graph("stNeedlePositionX"), 1.5);
}

TEST(PresserFootPressureBoot, AMachineWithoutItsHopObjectEndsItsStartInTheReadPhase)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    std::filesystem::remove(machine.data() / "V" / "PFPKR7_CPresserFootHop1.xml");
    std::string log;
    EXPECT_EQ(machine.bootAndTerminate(log), -1) << log;
    EXPECT_NE(log.find("t52sim: fatal error: PFP failed its step in ReadingConfiguration"),
              std::string::npos)
        << log;
}

} // namespace PFPPressureRoad
