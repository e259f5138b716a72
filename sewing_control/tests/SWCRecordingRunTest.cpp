// A recording run on the package's real processor: the facade with its operations, length
// updater and length-measurement client on a sewing controller thread in virtual time, the
// facade's recording sewing worker, the authored length-measured buttonhole and a stand-in for
// the length measurement service whose increments come from a thread of their own.
#include "sewing_control/SWC/CSewingController.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IProcessor.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystem.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemCB.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/tests/SWCEditorSupport.h"
#include "sewing_control/tests/SWCFacadeFixture.h"
#include "sewing_production/SWC/CSwcLMSSensorCB.h"
#include "sewing_production/SWC/CSwcLMSUpdater.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>

namespace swcrecordingrun
{

using SWC::CSwcCallLog;
using SWCTest::Lines;

// The length measurement service: it only keeps the callback registered with it.
class CIncrementingLms : public LMSI::ILengthMeasurementSystem
{
public:
    void getValue(LMSI::ILengthMeasurementSystemValueCB*) override {}
    void getResolution(LMSI::ILengthMeasurementSystemResolutionCB*) override {}
    void registerCB(LMSI::ILengthMeasurementSystemCB* callback) override { m_callback = callback; }
    void changeSensitivity(bool) override {}
    void unregisterCB(LMSI::ILengthMeasurementSystemCB*) override { m_callback = nullptr; }

    bool isRegistered() const { return m_callback.load() != nullptr; }
    // One measured increment, called from the service's own thread.
    void feed(int32_t counts)
    {
        std::thread service([this, counts] { m_callback.load()->onValueChanged(counts); });
        service.join();
        OXF::waitAllIdle();
    }

private:
    std::atomic<LMSI::ILengthMeasurementSystemCB*> m_callback{nullptr};
};

class SWCRecordingRun : public SWCTest::CFacadeFixture
{
protected:
    void SetUp() override
    {
        CFacadeFixture::SetUp();
        m_stitchManager.setController(m_facade.get());
        onSwc([this] {
            ASSERT_TRUE(m_facade->startBehavior());
            processor()->start(false);
            m_facade->getLMSSensorCB()->setLengthMeasurementSystem(&m_lms);
            // 250 µm a count: the increments below are whole quarters of a millimetre.
            m_facade->getLMSSensorCB()->onResolution(250);
        });
        CSwcCallLog::take();
    }

    void TearDown() override
    {
        m_stitchManager.setController(nullptr);
        CFacadeFixture::TearDown();
    }

    static USP::IProcessor* processor() { return SWC::getUspProcessor(); }

    // The TEMP value of the control link at pattern/segment (-1: where the sewing stands);
    // NaN without one.
    double linkValue(int id, int pattern = -1, int segment = -1)
    {
        double value = std::nan("");
        onSwc([&] {
            const PARI::CParameterPtr p =
                pattern < 0 ? processor()->getControlLinkParameter(id)
                            : processor()->getControlLinkParameterAt(id, pattern, segment, -1);
            if (!p.isNull() && p->getValue(PARI::TEMP, true) != nullptr)
                value = p->getValue(PARI::TEMP, true)->getDouble();
        });
        return value;
    }

    // The next stitch of the run; the segment the iterator is in then.
    int nextStitch()
    {
        int pattern = -1;
        int segment = -1;
        int action = -1;
        onSwc([&] {
            static_cast<void>(processor()->getNextCommand());
            processor()->getIterator()->getPosition(pattern, segment, action);
        });
        EXPECT_EQ(pattern, 0);
        return segment;
    }

    CIncrementingLms m_lms;
};

// The length-measured buttonhole (mode 5, its "Left bead" the recorded main segment 1) under
// the length-measurement foot: starting it switches the measurement on with the clock
// generator waiting for lengths. Entering the main segment starts its length at 0; increments
// of 2, 4, 6 and 8 counts (0.5, 1, 1.5 and 2 mm) follow, one stitch apart. The updater learns
// the segment from the first two (its delay of one segment change), so the length grows by
// the sum of the later two: 1.5 + 2 = 3.5 mm. The end of the recording, as the model signals
// it for a measured recording, turns mode 5 into 1 (replay).
TEST_F(SWCRecordingRun, TheMainSegmentRecordsTheMeasuredIncrementsAndTheEndTurnsModeFiveIntoOne)
{
    const USP::AElementPtr buttonhole = SWCEditorTest::readAuthored("Buttonhole/4.xml");
    ASSERT_FALSE(buttonhole.isNull());
    ASSERT_EQ(buttonhole->getChildCount(), 1);
    ASSERT_GE(buttonhole->getChild(0)->getChildCount(), 2);
    std::string title;
    buttonhole->getChild(0)->getChild(1)->getTitle(title);
    ASSERT_EQ(title, "Left bead");
    USP::AElementPtr combination(buttonhole->makeCopy());
    // "3A" is the length-measurement foot while none is published.
    combination->getChild(0)->setProperty(PARI::CParameterHandle(
        new PARI::CParameter(PARI::TAV_PRESSER_FOOT_RECOMMENDATION, new PARI::CVariant("3A,1C"))));
    onSwc([this] { EXPECT_TRUE(m_facade->prepareSewingMode()); });
    CSwcCallLog::take();
    onSwc([&] {
        ASSERT_TRUE(processor()->setCombination(combination));
        ASSERT_TRUE(processor()->process(false));
        ASSERT_TRUE(SWC::CSWCHelper::rewind(0, 0, 0));
    });
    const Lines started = CSwcCallLog::take();
    EXPECT_NE(std::find(started.begin(), started.end(), "Worker.setMyWaitForLMS true"),
              started.end());
    ASSERT_TRUE(m_lms.isRegistered());
    EXPECT_EQ(linkValue(PARI::SEW_LENGTH_CONTROL_MODE), 5.0);

    int segment = 0;
    for (int stitch = 0; stitch < 20 && segment != 1; ++stitch)
        segment = nextStitch();
    ASSERT_EQ(segment, 1) << "the run never reached the main segment";
    EXPECT_EQ(linkValue(PARI::SEW_LMS_CURRENT_LENGTH, 0, 1), 0.0);

    for (int32_t counts : {2, 4})
    {
        m_lms.feed(counts);
        ASSERT_EQ(nextStitch(), 1);
    }
    EXPECT_EQ(linkValue(PARI::SEW_LMS_CURRENT_LENGTH, 0, 1), 0.0) << "within the delay";
    for (int32_t counts : {6, 8})
    {
        m_lms.feed(counts);
        ASSERT_EQ(nextStitch(), 1);
    }
    EXPECT_NEAR(linkValue(PARI::SEW_LMS_CURRENT_LENGTH, 0, 1), 3.5, 1e-6);
    EXPECT_EQ(linkValue(PARI::SEW_LENGTH_CONTROL_MODE), 5.0);

    onSwc([] { processor()->getCombination()->getChild(0)->getChild(1)->finishLmsRecording(); });
    EXPECT_EQ(linkValue(PARI::SEW_LENGTH_CONTROL_MODE), 1.0);
    EXPECT_NEAR(linkValue(PARI::SEW_LMS_CURRENT_LENGTH, 0, 1), 3.5, 1e-6)
        << "the recorded length is what the replay sews";
}

// The same recording ended by the sewing itself. The updater learns where the sewing stands one
// update late and takes over a change of segment only once the class-wide delay has run down;
// with it at 0, the first increment after the sewing moved on to the next segment (segment 2,
// "Bar tack", as rewinding there moves it) still goes to the recorded one and then tells that
// segment its recording is over: mode 5 becomes 1, and the recorded length, 1.5 + 2 + 1 = 4.5
// mm, is what the replay sews.
TEST_F(SWCRecordingRun, MovingOnToTheNextSegmentEndsTheMeasuredRecording)
{
    const USP::AElementPtr buttonhole = SWCEditorTest::readAuthored("Buttonhole/4.xml");
    ASSERT_FALSE(buttonhole.isNull());
    ASSERT_GE(buttonhole->getChild(0)->getChildCount(), 3);
    USP::AElementPtr combination(buttonhole->makeCopy());
    combination->getChild(0)->setProperty(PARI::CParameterHandle(
        new PARI::CParameter(PARI::TAV_PRESSER_FOOT_RECOMMENDATION, new PARI::CVariant("3A,1C"))));
    onSwc([this] { EXPECT_TRUE(m_facade->prepareSewingMode()); });
    onSwc([&] {
        ASSERT_TRUE(processor()->setCombination(combination));
        ASSERT_TRUE(processor()->process(false));
        ASSERT_TRUE(SWC::CSWCHelper::rewind(0, 0, 0));
    });
    CSwcCallLog::take();
    int segment = 0;
    for (int stitch = 0; stitch < 20 && segment != 1; ++stitch)
        segment = nextStitch();
    ASSERT_EQ(segment, 1);
    for (int32_t counts : {2, 4, 6, 8})
    {
        m_lms.feed(counts);
        ASSERT_EQ(nextStitch(), 1);
    }
    ASSERT_NEAR(linkValue(PARI::SEW_LMS_CURRENT_LENGTH, 0, 1), 3.5, 1e-6);
    EXPECT_EQ(linkValue(PARI::SEW_LENGTH_CONTROL_MODE), 5.0);

    SWC::CSwcLMSUpdater::setSegmentChangeDelay(0);
    onSwc([] { ASSERT_TRUE(SWC::CSWCHelper::rewind(0, 2, 0)); });
    m_lms.feed(4);
    EXPECT_EQ(linkValue(PARI::SEW_LENGTH_CONTROL_MODE), 1.0);
    EXPECT_NEAR(linkValue(PARI::SEW_LMS_CURRENT_LENGTH, 0, 1), 4.5, 1e-6);
    EXPECT_EQ(SWC::CSwcLMSUpdater::getSegmentChangeDelay(), 1);
}

} // namespace swcrecordingrun
