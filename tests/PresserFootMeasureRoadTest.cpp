// The presser foot's stepper and measurement on the whole machine booted in this process on the
// virtual clock, over the machine's expression file: both read their stored objects through the
// machine's persistence manager, the stepper's calibration script (from the start-up archive)
// lifts the emulated foot past the overlift switch in the window "PFP_Clearance", which
// references the measurement's counter; a move to 8.0 mm publishes the stepper's height and a
// measured height within one count of it; fabric under the foot holds the measured height up.
// The test plays the pressure statechart: it makes both objects on a thread of its own.
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "platform/oxf/OXF.h"
#include "presser_foot/PFPKR7/CPFPStepperHandler.h"
#include "presser_foot/PFPKR7/CPresserFootMeasure.h"
#include "presser_foot/tests/PFPTestSupport.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/IManagerCB.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace PFPRoad
{

using MSGITest::CTestThread;

class CPhase : public SYMI::IManagerCB
{
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

class PresserFootMeasureRoad : public t52process::CBootedMachineTest
{
protected:
    void SetUp() override
    {
        CBootedMachineTest::SetUp();
        if (!m_started)
            return;
        m_pfp = std::make_unique<CTestThread>("PFPRoad", 22);
        THM::CThreadMGR::getInstance()->registerThread(m_pfp->get(), "PFPRoad");
        OXF::stepMs(1000); // past the welcome screen
    }

    void TearDown() override
    {
        if (m_pfp)
        {
            m_pfp->run([this] {
                m_handler.reset();
                m_measure.reset();
                m_panel.reset();
            });
            m_pfp.reset();
        }
        CBootedMachineTest::TearDown();
    }

    // The stored objects read, the measurement initialised and the calibration started, as the
    // pressure statechart's phases do; then time until the calibration has reported.
    void bootFoot()
    {
        bool read = false;
        CPhase phase;
        m_pfp->run([&] {
            m_panel =
                std::make_unique<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender>();
            m_handler = std::make_unique<PFPKR7::CPFPStepperHandler>(&m_owner, m_pfp->get());
            m_measure = std::make_unique<PFPKR7::CPresserFootMeasure>(m_pfp->get());
            read = m_handler->readConfiguration() && m_measure->readConfiguration();
            m_measure->initialize(SYMI::CStepTokenPtr(new SYMI::CStepToken(&phase)));
            m_handler->calibrate(SYMI::CStepTokenPtr(new SYMI::CStepToken(&phase)));
        });
        ASSERT_TRUE(read);
        EXPECT_EQ(phase.failed.load(), 0);
        // The first report has no position; the calibration's end reports one.
        std::string reports = m_owner.take();
        for (int tick = 0; tick < 500 && reports.find(" ") == std::string::npos; ++tick)
        {
            OXF::stepTicks(1);
            OXF::waitAllIdle();
            const std::string more = m_owner.take();
            if (!more.empty())
                reports += (reports.empty() ? "" : " ") + more;
        }
        ASSERT_EQ(reports.substr(0, 4), "-/- ") << "the calibration did not end: " << reports;
        ASSERT_NE(reports.substr(4, 2), "-/") << reports;
    }

    void moveToMm(double mm)
    {
        m_pfp->run([&] { m_handler->moveToPositionMm(mm); });
        for (int tick = 0; tick < 50; ++tick)
        {
            OXF::stepTicks(1);
            OXF::waitAllIdle();
        }
    }

    // The measured height as the pressure statechart asks for it on its tick.
    double measured()
    {
        double mm = -1000.0;
        bool known = false;
        m_pfp->run([&] { known = m_measure->getPositionMm(mm); });
        OXF::waitAllIdle();
        return known ? mm : -1000.0;
    }

    static double published(int id)
    {
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(id);
        return PARI::CParameter::hasValue(p, PARI::TEMP, true)
                   ? static_cast<double>(p->getValue(PARI::TEMP, true)->getFloat())
                   : -1000.0;
    }

    std::unique_ptr<CTestThread> m_pfp;
    PFPTest::COwnerProbe m_owner;
    std::unique_ptr<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender> m_panel;
    std::unique_ptr<PFPKR7::CPFPStepperHandler> m_handler;
    std::unique_ptr<PFPKR7::CPresserFootMeasure> m_measure;
};

TEST_F(PresserFootMeasureRoad, TheCalibratedFootIsMeasuredWithinOneCountOfTheStepper)
{
    ASSERT_TRUE(m_started);
    ASSERT_NO_FATAL_FAILURE(bootFoot());
    // The script lifted the foot past the overlift switch: the counter is referenced.
    bool referenced = false;
    m_pfp->run([&] { referenced = m_measure->getPosition()->isCalibrated(); });
    EXPECT_TRUE(referenced);

    // 8.0 mm is -98 steps (98.75 cut), 10.5 - 98 / 39.5 = 8.019 mm.
    moveToMm(8.0);
    EXPECT_NEAR(published(PARI::TAV_PRESSER_FOOT_STEPPER_POSITION), 8.019, 0.001);
    EXPECT_NEAR(measured(), 8.019, 0.14);
    EXPECT_NEAR(published(PARI::TAV_PRESSER_FOOT_POSITION), 8.019, 0.14);

    // 3.0 mm of fabric: the stepper goes to 2.0 mm, the foot stays on the fabric.
    m_pfp->run([this] { m_panel->send("FabricThickness", 3.0); });
    OXF::waitAllIdle();
    OXF::stepMs(30);
    moveToMm(2.0);
    EXPECT_NEAR(published(PARI::TAV_PRESSER_FOOT_STEPPER_POSITION), 2.0, 0.03);
    EXPECT_NEAR(measured(), 3.0, 0.14);
    EXPECT_NEAR(published(PARI::TAV_PRESSER_FOOT_POSITION), 3.0, 0.14);
}

} // namespace PFPRoad
