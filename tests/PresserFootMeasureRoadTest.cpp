// The presser foot's stepper and measurement on the whole machine booted in this process on the
// virtual clock, over the machine's expression file: both read their stored objects through the
// machine's persistence manager, the stepper's calibration script (from the start-up archive)
// lifts the emulated foot past the overlift switch in the window "PFP_Clearance", which
// references the measurement's counter; a move to 8.0 mm publishes the stepper's height and a
// measured height within one count of it; fabric under the foot holds the measured height up.
// The probe plays the pressure statechart: it makes both objects on its thread.
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "presser_foot/PFPKR7/CPFPStepperHandler.h"
#include "presser_foot/PFPKR7/CPresserFootMeasure.h"
#include "presser_foot/tests/PFPTestSupport.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/IManagerCB.h"
#include "tests/RoadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace PFPRoad
{

class CPhase : public SYMI::IManagerCB
{
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

// The pressure statechart's part: the stepper handler with its owner, the measurement, and the
// panel that lays fabric under the foot.
struct CFoot
{
    PFPTest::COwnerProbe owner;
    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
    PFPKR7::CPFPStepperHandler handler{&owner, OMThread::getCurrentThread()};
    PFPKR7::CPresserFootMeasure measure{OMThread::getCurrentThread()};
};

class PresserFootMeasureRoad : public t52road::CProbedMachineTest<CFoot>
{
protected:
    // The stored objects read, the measurement initialised and the calibration started, as the
    // pressure statechart's phases do; then time until the calibration has reported.
    void bootFoot()
    {
        bool read = false;
        CPhase phase;
        send([&](CFoot& f) {
            read = f.handler.readConfiguration() && f.measure.readConfiguration();
            f.measure.initialize(SYMI::CStepTokenPtr(new SYMI::CStepToken(&phase)));
            f.handler.calibrate(SYMI::CStepTokenPtr(new SYMI::CStepToken(&phase)));
        });
        ASSERT_TRUE(read);
        EXPECT_EQ(phase.failed.load(), 0);
        // The first report has no position; the calibration's end reports one.
        std::string reports = m_probe->owner.take();
        for (int tick = 0; tick < 500 && reports.find(' ') == std::string::npos; ++tick)
        {
            OXF::stepTicks(1);
            OXF::waitAllIdle();
            const std::string more = m_probe->owner.take();
            if (!more.empty())
                reports += (reports.empty() ? "" : " ") + more;
        }
        ASSERT_EQ(reports.substr(0, 4), "-/- ") << "the calibration did not end: " << reports;
        ASSERT_NE(reports.substr(4, 2), "-/") << reports;
    }

    void moveToMm(double mm)
    {
        send([mm](CFoot& f) { f.handler.moveToPositionMm(mm); });
        OXF::stepTicks(50);
        OXF::waitAllIdle();
    }

    // The measured height as the pressure statechart asks for it on its tick.
    double measured()
    {
        double mm = -1000.0;
        bool known = false;
        send([&](CFoot& f) { known = f.measure.getPositionMm(mm); });
        return known ? mm : -1000.0;
    }

    static double published(int id)
    {
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(id);
        return PARI::CParameter::hasValue(p, PARI::TEMP, true)
                   ? static_cast<double>(p->getValue(PARI::TEMP, true)->getFloat())
                   : -1000.0;
    }
};

TEST_F(PresserFootMeasureRoad, TheCalibratedFootIsMeasuredWithinOneCountOfTheStepper)
{
    ASSERT_TRUE(m_started);
    ASSERT_NO_FATAL_FAILURE(bootFoot());
    // The script lifted the foot past the overlift switch: the counter is referenced.
    bool referenced = false;
    send([&](CFoot& f) { referenced = f.measure.getPosition()->isCalibrated(); });
    EXPECT_TRUE(referenced);

    // 8.0 mm is -98 steps (98.75 cut), 10.5 - 98 / 39.5 = 8.019 mm.
    moveToMm(8.0);
    EXPECT_NEAR(published(PARI::TAV_PRESSER_FOOT_STEPPER_POSITION), 8.019, 0.001);
    EXPECT_NEAR(measured(), 8.019, 0.14);
    EXPECT_NEAR(published(PARI::TAV_PRESSER_FOOT_POSITION), 8.019, 0.14);

    // 3.0 mm of fabric: the stepper goes to 2.0 mm, the foot stays on the fabric.
    send([](CFoot& f) { f.panel.send("FabricThickness", 3.0); });
    OXF::stepMs(30);
    moveToMm(2.0);
    EXPECT_NEAR(published(PARI::TAV_PRESSER_FOOT_STEPPER_POSITION), 2.0, 0.03);
    EXPECT_NEAR(measured(), 3.0, 0.14);
    EXPECT_NEAR(published(PARI::TAV_PRESSER_FOOT_POSITION), 3.0, 0.14);
}

} // namespace PFPRoad
