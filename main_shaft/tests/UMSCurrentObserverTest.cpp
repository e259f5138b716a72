// The current observer on a test thread against a hand-set current input, on the virtual clock:
// warm-up, exception, cool-down, the slow threshold of the low-speed range, the published mean
// and power, and an input that cannot be used.
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IAnalogInput.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "main_shaft/UMS/CCurrentObserver.h"
#include "main_shaft/UMS/CDrive.h"
#include "main_shaft/UMS/CPowerEvaluator.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/tests/UMSTestSupport.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/tests/EXMRecordingManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace UMSCurrentObserverTests
{

// Every call succeeds, so a test shapes the outcome through raw and rangeMax alone. The counter
// reads goes up once per conversion, which is how the tests measure the sampling rate and prove
// that nothing was sampled.
class CCurrentInput : public IOPI::IAnalogInput
{
public:
    explicit CCurrentInput(uint32_t rangeMax = 4095) : m_rangeMax(rangeMax) {}
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    uint32_t getRangeMax() override { return m_rangeMax; }
    uint32_t getRangeMin() override { return 0; }
    bool read(int& value, uint16_t) override
    {
        ++reads;
        value = raw;
        return true;
    }
    // Atomic, like reads, because the test body and the sampling code may use them from different
    // threads.
    std::atomic<int> raw{2816}; // 303 mA with the factory characteristic
    std::atomic<int> reads{0};

private:
    uint32_t m_rangeMax;
};

// Raw values of the factory characteristic (4095 = 3300 mV; mA = -3746 mV / 1000 + 8802).
constexpr int kNormal = 2816; // 303 mA
// The characteristic falls, so a smaller raw value means a larger current. Each step is cut to an
// integer: 1000 * 3300 / 4095 is 805 mV, 3746 * 805 / 1000 is 3015, and 8802 - 3015 gives 5787 mA.
constexpr int kHigh = 1000;   // 5787 mA, above the fast threshold 5200
// 1590 gives 1281 mV, and 8802 - 4798 is 4004 mA. Whether this counts as too high depends on the
// threshold in force, so it tells the two ranges apart.
constexpr int kMiddle = 1590; // 4004 mA, between the slow 3500 and the fast 5200

class CCurrentParameterLog : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    CCurrentParameterLog()
    {
        subscribe(PARI::TAV_CURRENT, true);
        subscribe(PARI::SRC_MAIN_MOTOR_POWER, true);
    }
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        const PARI::CParameterPtr parameter = message.getParameter();
        const PARI::CVariant* value = parameter->getValue(PARI::DEFAULT, false);
        std::lock_guard<std::mutex> lock(m_mutex);
        // The constructor subscribes to two ids, so whatever is not TAV_CURRENT is the motor
        // power. A further subscription needs its own branch here, or its values would be read as
        // floats and land in powers.
        if (PARI::CParameter::getIdOf(parameter) == PARI::TAV_CURRENT)
            currents.push_back(value->getLong());
        else
            powers.push_back(value->getFloat());
    }
    // Guards both vectors, which receive fills on message delivery while a test copies them out.
    // Tests take the lock themselves.
    std::mutex m_mutex;
    std::vector<long> currents;
    std::vector<float> powers;
};

class UMSCurrentObserverTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        UMSTest::forgetPublishedStates();
        MSGI::CMsgTimer::initTimerSlots();
        m_exm = std::make_unique<EXMTest::CRecordingExm>();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("aiMainMotorCurrent", &m_input);
        m_ums = std::make_unique<MSGITest::CTestThread>("UMS", 13);
    }

    void TearDown() override
    {
        // The observer was given the raw drive pointer, so it goes before the drive. All three are
        // destroyed on the thread that created them, which therefore has to exist until this run
        // has returned.
        m_ums->run([&] {
            m_log.reset();
            m_observer.reset();
            m_drive.reset();
        });
        m_ums.reset();
        // The manager goes after the observer and the drive, which work with the points registered
        // in it.
        IOPI::IIOPointMGR::deleteInstance();
        m_exm.reset();
        CMessagingFixture::TearDown();
    }

    void start(bool withDrive = false)
    {
        m_ums->run([&] {
            // The log subscribes before the observer exists, so a value published as early as
            // initialize would still be recorded.
            m_log = std::make_unique<CCurrentParameterLog>();
            if (withDrive)
                m_drive = std::make_unique<UMS::CDrive>(m_ums->get());
            // Without withDrive the drive pointer is null, so those tests run the observer with no
            // drive to ask for a speed range.
            m_observer = std::make_unique<UMS::CCurrentObserver>(m_ums->get(), m_drive.get());
            m_observer->createPowerEvaluator();
            m_observer->initialize(SYMI::CStepTokenPtr());
        });
    }

    std::string state()
    {
        std::string name;
        // The name is read on the observer's own thread. run returns when the lambda is done, so
        // the captured local is filled by then.
        m_ums->run([&] { name = m_observer->getCurrentStateName(); });
        return name;
    }

    void sample(int raw, uint32_t ticks)
    {
        // The value stays set after the call. A tick is 10 ms and normal sampling takes one value
        // per 10 ticks, so sample(x, 10) is one measurement and sample(x, 290) is 29 of them.
        m_input.raw = raw;
        OXF::stepTicks(ticks);
    }

    CCurrentInput m_input;
    std::unique_ptr<EXMTest::CRecordingExm> m_exm;
    std::unique_ptr<MSGITest::CTestThread> m_ums;
    std::unique_ptr<CCurrentParameterLog> m_log;
    std::unique_ptr<UMS::CDrive> m_drive;
    std::unique_ptr<UMS::CCurrentObserver> m_observer;
};

TEST_F(UMSCurrentObserverTest, AHighCurrentForTheWarmUpTimeBlocksTheDriveUntilItCooledDown)
{
    start();
    sample(kNormal, 10);
    EXPECT_EQ(state(), "idle");
    // One high sample warms up; a normal one within the warm-up time ends it quietly.
    sample(kHigh, 10);
    EXPECT_EQ(state(), "warmUp");
    sample(kNormal, 10);
    EXPECT_EQ(state(), "idle");
    EXPECT_TRUE(m_exm->thrown().empty());

    sample(kHigh, 10);
    ASSERT_EQ(state(), "warmUp");
    // 290 ticks are 2900 ms of warm-up, just too short. The next 20 bring it to 3100 ms, so the
    // two checks enclose the warm-up time from both sides.
    sample(kHigh, 290);
    EXPECT_EQ(state(), "warmUp");
    sample(kHigh, 20);
    EXPECT_EQ(state(), "overCurrent");
    EXPECT_EQ(m_exm->thrownWithIds(),
              std::vector<std::string>{"28/1 Current overflow or Overheat"});
    EXPECT_FALSE(
        CCVI::CMsgCCVConditionItemStateChanged::getLastFulFilled(CCVI::MainDriveUnblocked));
    EXPECT_TRUE(CCVI::CMsgCCVConditionItemStateChanged::getLastNeedsUserConfirmation(
        CCVI::MainDriveUnblocked));
    // Ten more high samples in overCurrent must not raise the exception again.
    sample(kHigh, 100);
    EXPECT_EQ(m_exm->thrown().size(), 1u);

    // A drive start while blocked raises it again; other drive states do not.
    m_ums->run([] {
        UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender sender;
        sender.send(0);
        sender.send(1);
    });
    // The empty run gives the thread a turn to deliver the messages just sent before the
    // exceptions are counted.
    m_ums->run([] {});
    EXPECT_EQ(m_exm->thrown().size(), 2u);

    // Cooling down: a high sample restarts it, 6000 ms of normal ones end the block.
    sample(kNormal, 10);
    EXPECT_EQ(state(), "coolDown");
    // 3000 ms of cool-down are collected here and then lost to one high sample. If they still
    // counted, the 5900 ms that follow the restart would already end in idle.
    sample(kNormal, 300);
    sample(kHigh, 10);
    EXPECT_EQ(state(), "overCurrent");
    sample(kNormal, 10);
    sample(kNormal, 590);
    EXPECT_EQ(state(), "coolDown");
    sample(kNormal, 20);
    EXPECT_EQ(state(), "idle");
    EXPECT_EQ(m_exm->thrown().size(), 2u);
}

TEST_F(UMSCurrentObserverTest, FourAmperesAreAnOverCurrentOnlyInTheLowSpeedLowCurrentRange)
{
    // The drive's low-current variant with its range output.
    UMSTest::COutput speedLow;
    UMSTest::COutput analog(65535);
    UMSTest::COutput digital;
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    // COutput serves as digital and as analog output, so the cast selects the interface that is
    // registered under the name.
    points->registerIOPoint("doMainMotorSpeedLow", static_cast<IOPI::IDigitalOutput*>(&speedLow));
    points->registerIOPoint("aoMainMotor", static_cast<IOPI::IAnalogOutput*>(&analog));
    points->registerIOPoint("doMainMotorDirection", static_cast<IOPI::IDigitalOutput*>(&digital));
    points->registerIOPoint("doMainMotorBrake", static_cast<IOPI::IDigitalOutput*>(&digital));
    start(true);
    m_ums->run([&] {
        std::ifstream in(UMSTest::sourceFile("data/V/UMS_CDrive1.xml"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string config = text.str();
        const std::string from = "<LowSpeedLowCurrent>0 ";
        // Makes sure the text is there before it is replaced: with npos as position, replace would
        // throw instead of giving a readable test failure.
        ASSERT_NE(config.find(from), std::string::npos);
        config.replace(config.find(from), from.size(), "<LowSpeedLowCurrent>1 ");
        // The changed configuration is read before initialize and startBehavior, so the drive
        // starts as the low-current variant.
        ASSERT_TRUE(UMSTest::readXml(*m_drive, config));
        m_drive->initialize(SYMI::CStepTokenPtr());
        ASSERT_TRUE(m_drive->startBehavior());
    });
    // 4004 mA before any speed is set lies below the fast threshold of 5200, so the observer stays
    // idle.
    sample(kMiddle, 10);
    long current = 0;
    m_ums->run([&] { current = m_observer->getCurrentMa(); });
    EXPECT_EQ(current, 4004);
    EXPECT_EQ(state(), "idle");

    m_ums->run([&] { m_drive->setSpeed(55, 1); });
    EXPECT_EQ(speedLow.value(), 1u);
    // The current is unchanged, but 55 rpm has switched the low range on. Now the slow threshold
    // of 3500 applies and the same 4004 mA start the warm-up.
    sample(kMiddle, 10);
    EXPECT_EQ(state(), "warmUp");
    m_ums->run([&] { m_drive->setSpeed(300, 1); });
    EXPECT_EQ(speedLow.value(), 0u);
    // At 300 rpm the range output is off again and 5200 applies, so the next sample ends the
    // warm-up although the current never fell.
    sample(kMiddle, 10);
    EXPECT_EQ(state(), "idle");
}

TEST_F(UMSCurrentObserverTest, TheMeanIsPublishedWhenItChangesAndThePowerFromItAndTheSpeed)
{
    start();
    sample(kNormal, 100); // ten equal samples: the mean settles at 303 mA
    std::vector<long> currents;
    auto published = [&] {
        m_ums->run([] {});
        std::lock_guard<std::mutex> lock(m_log->m_mutex);
        currents = m_log->currents;
    };
    published();
    ASSERT_FALSE(currents.empty());
    EXPECT_EQ(currents.back(), 303);
    const size_t count = currents.size();
    // Five more equal samples leave the mean at 303, so nothing may be published.
    sample(kNormal, 50);
    published();
    EXPECT_EQ(currents.size(), count);

    // The first evaluation, at 2 s, without a published speed: the power is 0, no change.
    sample(kNormal, 60);
    std::vector<float> powers;
    m_ums->run([&] {
        std::lock_guard<std::mutex> lock(m_log->m_mutex);
        powers = m_log->powers;
    });
    EXPECT_TRUE(powers.empty());
    // Starts at -1 so that the 0 expected below can only come from the evaluator.
    long power = -1;
    m_ums->run([&] { power = m_observer->getPowerEvaluator()->getPowerMw(); });
    EXPECT_EQ(power, 0);

    // 300 rpm: rotation 3142 * 2 * 300 / 60 = 31420; (303 * 700 / 3920) * 31420 / 1000 = 1696 mW.
    m_ums->run([] {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_CURRENT_SPEED, new PARI::CVariant(int32_t{300}))));
    });
    // 410 ticks have passed after this, which takes in the evaluation at 4 s and no other, hence
    // exactly one published power. The integer steps matter: 303 * 700 / 3920 is cut to 54, and 54
    // * 31420 / 1000 to 1696. Without the cuts it would be about 1700.
    sample(kNormal, 200);
    m_ums->run([&] {
        power = m_observer->getPowerEvaluator()->getPowerMw();
        std::lock_guard<std::mutex> lock(m_log->m_mutex);
        powers = m_log->powers;
    });
    EXPECT_EQ(power, 1696);
    ASSERT_EQ(powers.size(), 1u);
    // The evaluator keeps mW, while the published parameter is the same value divided by 1000.
    EXPECT_FLOAT_EQ(powers[0], 1.696F);
    // Leaves 0 instead of 300 as the last speed published.
    m_ums->run([] {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_CURRENT_SPEED, new PARI::CVariant(int32_t{0}))));
    });
}

TEST_F(UMSCurrentObserverTest, AnInputThatCannotBeScaledIsNeverSampled)
{
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("aiMainMotorCurrent");
    CCurrentInput flat(0);
    // The first pass has no input under the name at all, the second has one whose range is 0 to 0,
    // which would make the divisor of the scaling 0.
    for (bool registered : {false, true})
    {
        if (registered)
            IOPI::IIOPointMGR::getInstance()->registerIOPoint("aiMainMotorCurrent", &flat);
        start();
        // 4000 ms of a high value would be long enough for the over-current exception if sampling
        // ran.
        sample(kHigh, 400);
        bool sampling = true;
        m_ums->run([&] {
            sampling = m_observer->isSampling();
            // A sample handed over directly must be harmless too: the check after the loop expects
            // no exception.
            m_observer->onCurrentSample(kHigh);
            // Destroyed on the thread inside the loop, because the next pass creates both objects
            // anew through start().
            m_observer.reset();
            m_log.reset();
        });
        EXPECT_FALSE(sampling);
        EXPECT_EQ(flat.reads, 0);
    }
    EXPECT_TRUE(m_exm->thrown().empty());
}

TEST_F(UMSCurrentObserverTest, TheOverCurrentControlSwitchesBetweenFastAndNormalSampling)
{
    start();
    sample(kNormal, 10);
    const int before = m_input.reads;
    m_ums->run([] {
        UMSI::CMsgUMSOverCurrentControl::CMsgUMSOverCurrentControlSender sender;
        sender.send(true);
    });
    m_ums->run([] {});
    // Ten ticks give ten reads, so fast sampling reads on every 10 ms tick. In normal sampling the
    // same span would give one.
    sample(kNormal, 10);
    EXPECT_EQ(m_input.reads - before, 10);
    m_ums->run([] {
        UMSI::CMsgUMSOverCurrentControl::CMsgUMSOverCurrentControlSender sender;
        sender.send(false);
    });
    m_ums->run([] {});
    const int fast = m_input.reads;
    // Twenty ticks give two reads: the rate is back to one per 100 ms.
    sample(kNormal, 20);
    EXPECT_EQ(m_input.reads - fast, 2);
}

} // namespace UMSCurrentObserverTests
