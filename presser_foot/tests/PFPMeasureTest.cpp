// The presser foot position measurement on its own thread in virtual time, over fake inputs
// whose changes interrupt on the calling thread: the counter referenced at the first overlift,
// heights from the counts, the lost-count window at the switch, the counter's wrap, the mirrored
// calibration parameter, the needle-bar clearance condition, publishing at the first reading of
// a reference and on step changes, the named values, the strategies' sample, and an interrupt
// storm from a foreign thread that never takes more than 50 events from the pool nor ends
// anything when the queue refuses one.
#include "PFPTestSupport.h"

#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "presser_foot/PCSI/CFabricThicknessInput.h"
#include "presser_foot/PFPKR7/CPresserFootMeasure.h"
#include "presser_foot/PFPKR7/PFPKR7Events.h"
#include "runtime/MSGI/CMsgValue.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/IManagerCB.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/tests/EXMRecordingManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace PFPMeasure
{

using MSGITest::CTestThread;
using PFPKR7::CPresserFootMeasure;
using CPosition = PFPKR7::CPresserFootMeasure::CPresserFootPosition;

class CPhase : public SYMI::IManagerCB
{
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

// What the measurement tells others: TAV_PRESSER_FOOT_POSITION to 2 places and the clearance
// condition ("fulfilled" / "violated"), in order.
class CWatch
    : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver
{
public:
    CWatch() { subscribe(PARI::TAV_PRESSER_FOOT_POSITION, true); }

    using CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        const PARI::CParameterPtr p = message.getParameter();
        char text[32];
        std::snprintf(text, sizeof text, "%.2f",
                      static_cast<double>(p->getValue(PARI::TEMP, true)->getFloat()));
        add(text);
    }
    void receive(const CCVI::CMsgCCVConditionItemStateChanged& message) override
    {
        if (message.getConditionItem() == CCVI::PresserFootNeedleBarClearance)
            add(message.getFulFilled() ? "fulfilled" : "violated");
    }
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_text, {});
    }

private:
    void add(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += (m_text.empty() ? "" : " ") + text;
    }
    std::mutex m_mutex;
    std::string m_text;
};

struct CRequests
{
    MSGI::CMsgValue::CMsgValueSender value;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameter;
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
};

class PFPMeasureTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        m_counter.rangeMax = 255;
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CPosition::OVERLIFT_INPUT, &m_overlift);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CPosition::COUNTER_INPUT, &m_counter);
        m_others = std::make_unique<CTestThread>("Others", 20);
        m_others->run([this] {
            m_requests = std::make_unique<CRequests>();
            m_watch = std::make_unique<CWatch>();
        });
    }

    void TearDown() override
    {
        if (m_pfp != nullptr)
            m_pfp->run([this] { m_measure.reset(); });
        m_others->run([this] {
            m_requests.reset();
            m_watch.reset();
        });
        OXF::waitAllIdle();
        m_pfp.reset();
        m_others.reset();
        IOPI::IIOPointMGR::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CMessagingFixture::TearDown();
    }

    // The measure on a thread of its own, configured from the data folder and initialised;
    // answers whether the initialise step failed.
    bool start(uint32_t queueSize = OMThread::DefaultQueueSize)
    {
        m_pfp = std::make_unique<CTestThread>("PFP", 22, queueSize);
        CPhase phase;
        m_pfp->run([&] {
            m_measure = std::make_unique<CPresserFootMeasure>(m_pfp->get());
            EXPECT_TRUE(PFPTest::readConfiguration(
                PFPTest::dataFile("V/PFPKR7_CPresserFootMeasure1.xml"), *m_measure));
            m_measure->initialize(SYMI::CStepTokenPtr(new SYMI::CStepToken(&phase)));
        });
        settle();
        return phase.failed.load() > 0;
    }

    static void settle()
    {
        for (int round = 0; round < 3; ++round)
        {
            OXF::waitAllIdle();
            OXF::stepTicks(1);
        }
        OXF::waitAllIdle();
    }

    // The switch changes with the counter at count; the interrupt comes on this thread.
    void overlift(int count, bool on)
    {
        m_counter.value = count;
        m_overlift.set(on ? 1 : 0);
        settle();
    }
    // The same switch state reported again.
    void repeatInterrupt()
    {
        position().onInterrupt();
        settle();
    }
    CPosition& position() { return *m_measure->getPosition(); }

    // The measured height at count (NAN when unknown).
    double heightAt(int count)
    {
        m_counter.value = count;
        double mm = -1000.0;
        bool known = false;
        m_pfp->run([&] { known = m_measure->getPositionMm(mm); });
        settle();
        return known ? mm : -1000.0;
    }

    void request(const std::function<void(CRequests&)>& send)
    {
        m_others->run([&] { send(*m_requests); });
        settle();
    }
    void value(const char* name, double v)
    {
        request([&](CRequests& r) { r.value.send(std::string(name), v); });
    }
    void clearanceWindow(bool in)
    {
        static const std::string name = CPosition::CLEARANCE_WINDOW;
        request([in](CRequests& r) { r.windows.send(&name, in, 1, 0, nullptr, nullptr); });
    }

    IOPITest::CFakeDigitalInput m_overlift;
    IOPITest::CFakeDigitalInput m_counter;
    EXMTest::CRecordingExm m_exceptions;
    std::unique_ptr<CTestThread> m_pfp;
    std::unique_ptr<CTestThread> m_others;
    std::unique_ptr<CPresserFootMeasure> m_measure;
    std::unique_ptr<CRequests> m_requests;
    std::unique_ptr<CWatch> m_watch;
};

TEST_F(PFPMeasureTest, TheFirstOverliftReferencesTheCounterAtTheCalibrationHeight)
{
    EXPECT_FALSE(start());
    EXPECT_EQ(m_overlift.opens.load(), 1);
    EXPECT_EQ(m_counter.activations.load(), 1);
    EXPECT_EQ(heightAt(100), -1000.0) << "unknown before the first overlift";
    overlift(100, true);
    ASSERT_TRUE(position().isCalibrated());
    EXPECT_EQ(position().getCountOffset(), 128 - 100);
    EXPECT_EQ(position().getUpperCountLimit(), 138);
    EXPECT_EQ(position().getLowerCountLimit(), 118);
    m_watch->take();
    // At the switch exactly the calibration height, published at the first reading although
    // the foot has not moved (a machine that has not sewn shows its foot's height), and once.
    EXPECT_DOUBLE_EQ(heightAt(100), 10.5);
    EXPECT_DOUBLE_EQ(heightAt(100), 10.5);
    EXPECT_EQ(m_watch->take(), "10.50");
    // -0.14 mm a count: 10 counts above the switch are 1.4 mm lower, published once.
    EXPECT_NEAR(heightAt(110), 9.1, 1e-9);
    EXPECT_NEAR(heightAt(110), 9.1, 1e-9);
    EXPECT_EQ(m_watch->take(), "9.10");
    EXPECT_EQ(position().getRawPositionObservable().getValue(), 110);
    // The count wraps at the range: 228 + 28 is 256, i.e. 0, 128 counts below the switch.
    EXPECT_NEAR(heightAt(228), 10.5 + 128 * 0.14, 1e-9);
    EXPECT_EQ(position().normalize(228), 0);
    EXPECT_EQ(position().normalize(-29), 255);
    EXPECT_TRUE(m_exceptions.thrown().empty());
}

TEST_F(PFPMeasureTest, AnOverliftOutsideTenCountsOfTheSwitchPointHasLostSteps)
{
    start();
    overlift(100, true);
    overlift(100, false);
    struct Case
    {
        int count;
        size_t thrown;
    };
    // The switch point normalises to 128; 128 +- 10 pass. Errors so far, in order.
    const Case cases[] = {{110, 0}, {90, 0}, {111, 1}, {89, 2}};
    for (const Case& c : cases)
    {
        overlift(c.count, true);
        overlift(c.count, false);
        EXPECT_EQ(m_exceptions.thrown().size(), c.thrown) << c.count;
    }
    EXPECT_EQ(m_exceptions.thrown().back(), "1 PresserFootPosition lost steps");
    // Once per event; the reference stays.
    overlift(111, true);
    repeatInterrupt();
    EXPECT_EQ(m_exceptions.thrown().size(), 4u);
    EXPECT_EQ(position().getCountOffset(), 28);
}

TEST_F(PFPMeasureTest, AResetRecalibratesAtTheNextOverliftAndTheFactorScales)
{
    start();
    overlift(100, true);
    overlift(100, false);
    value(CPosition::RESET_VALUE, 0.0);
    EXPECT_TRUE(position().isCalibrated()) << "0 resets nothing";
    value(CPosition::RESET_VALUE, 1.0);
    EXPECT_FALSE(position().isCalibrated());
    // Unreferenced, the height is unknown: a reading publishes nothing.
    m_watch->take();
    EXPECT_EQ(heightAt(40), -1000.0);
    EXPECT_EQ(m_watch->take(), "");
    // Far from the old reference, but the new one is taken here: no lost steps. Its first
    // reading publishes the height at the switch, though the last one published was that too.
    overlift(40, true);
    EXPECT_EQ(position().getCountOffset(), 128 - 40);
    EXPECT_TRUE(m_exceptions.thrown().empty());
    m_watch->take();
    EXPECT_DOUBLE_EQ(heightAt(40), 10.5);
    EXPECT_EQ(m_watch->take(), "10.50");
    value(CPosition::FACTOR_VALUE, -0.2);
    EXPECT_NEAR(heightAt(50), 10.5 - 2.0, 1e-9);
    value("v_Other", 5.0);
    EXPECT_TRUE(position().isCalibrated());
}

TEST_F(PFPMeasureTest, ThePublishedCalibrationPositionIsMirroredAboutTenAndAHalf)
{
    start();
    request([](CRequests& r) {
        r.parameter.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_PFP_CALIBRATION_POSITION, new PARI::CVariant(12.0f))));
    });
    EXPECT_DOUBLE_EQ(position().getCalibrationPositionMm(), 9.0);
    // The same value again keeps it: the value is mirrored, not the last result.
    request([](CRequests& r) {
        r.parameter.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_PFP_CALIBRATION_POSITION, new PARI::CVariant(12.0f))));
    });
    EXPECT_DOUBLE_EQ(position().getCalibrationPositionMm(), 9.0);
    overlift(100, true);
    m_watch->take();
    EXPECT_DOUBLE_EQ(heightAt(100), 9.0);
    // A new calibration height moves the same count: the next reading publishes it.
    request([](CRequests& r) {
        r.parameter.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_PFP_CALIBRATION_POSITION, new PARI::CVariant(10.0f))));
    });
    EXPECT_DOUBLE_EQ(heightAt(100), 11.0);
    EXPECT_EQ(m_watch->take(), "9.00 11.00");
}

TEST_F(PFPMeasureTest, TheClearanceConditionFollowsOverliftAndWindowOncePerChange)
{
    start();
    // The window's last state is the process's: this test starts outside it.
    clearanceWindow(false);
    m_watch->take();
    // Overlifted outside "PFP_Clearance": the needle bar does not clear the foot.
    overlift(100, true);
    EXPECT_EQ(m_watch->take(), "violated");
    repeatInterrupt();
    EXPECT_EQ(m_watch->take(), "");
    clearanceWindow(true);
    EXPECT_EQ(m_watch->take(), "fulfilled");
    clearanceWindow(false);
    EXPECT_EQ(m_watch->take(), "violated");
    overlift(100, false);
    EXPECT_EQ(m_watch->take(), "fulfilled");
    clearanceWindow(true);
    clearanceWindow(false);
    EXPECT_EQ(m_watch->take(), "");
}

TEST_F(PFPMeasureTest, TheSampleCarriesHeightSpeedAngleAndTheStepper)
{
    IOPITest::CFakeSpeedMeasuring speed;
    IOPITest::CFakeMachinePosition shaft;
    speed.value = 350;
    shaft.position = 36;
    IOPI::IIOPointMGR::getInstance()->registerIOPoint(CPresserFootMeasure::SPEED_POINT, &speed);
    IOPI::IIOPointMGR::getInstance()->registerIOPoint(CPresserFootMeasure::MACHINE_POSITION_POINT,
                                                      &shaft);
    EXPECT_FALSE(start());
    EXPECT_EQ(speed.activations.load(), 1);
    overlift(100, true);
    m_counter.value = 110;
    PCSI::CFabricThicknessInput sample;
    m_pfp->run([&] { m_measure->updateStrategyInput(sample, 8.25, true); });
    EXPECT_NEAR(sample.footPosition, 9.1f, 1e-5);
    EXPECT_EQ(sample.speed, 350);
    EXPECT_FLOAT_EQ(sample.shaftAngle, 90.0f);
    EXPECT_FALSE(sample.speedFlag);
    EXPECT_FLOAT_EQ(sample.actuatorPosition, 8.25f);
    EXPECT_TRUE(sample.actuatorMoving);
    m_pfp->run([this] { m_measure.reset(); });
}

TEST_F(PFPMeasureTest, WithoutItsInputsTheInitialiseStepFails)
{
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint(CPosition::COUNTER_INPUT);
    EXPECT_TRUE(start());
    EXPECT_EQ(m_overlift.callback, nullptr) << "no interrupt without the counter";
    double mm = 3.0;
    m_pfp->run([&] { EXPECT_FALSE(m_measure->getPositionMm(mm)); });
    EXPECT_EQ(mm, 3.0);
}

TEST_F(PFPMeasureTest, AnInterruptStormTakesAtMostFiftyEventsAndARefusedPostIsDropped)
{
    for (uint32_t queueSize : {256u, 16u})
    {
        start(queueSize);
        // The thread is held, so nothing posted is taken meanwhile.
        std::promise<void> release;
        std::shared_future<void> gate = release.get_future().share();
        std::promise<void> holding;
        m_pfp->post([gate, &holding] {
            holding.set_value();
            gate.wait();
        });
        holding.get_future().wait();
        CMDITest::CTraceCapture traces;
        std::thread input([this] {
            for (int i = 0; i < 400; ++i)
                m_overlift.set(i % 2 == 0 ? 1 : 0);
        });
        input.join();
        const int used = PFPKR7::evPFPFootOverlift::getUsedCount();
        release.set_value();
        settle();
        if (queueSize == 256u)
        {
            EXPECT_EQ(used, CPosition::POST_LIMIT);
            EXPECT_EQ(position().getRefusedPosts(), 0u);
        }
        else
        {
            EXPECT_LT(used, CPosition::POST_LIMIT);
            EXPECT_GT(position().getRefusedPosts(), 0u);
            EXPECT_NE(traces.takeContaining("evPFPFootOverlift not queued"), "");
        }
        EXPECT_EQ(PFPKR7::evPFPFootOverlift::getUsedCount(), 0) << "every block came back";
        EXPECT_TRUE(position().isCalibrated());
        m_pfp->run([this] { m_measure.reset(); });
        m_pfp.reset();
    }
}

} // namespace PFPMeasure
