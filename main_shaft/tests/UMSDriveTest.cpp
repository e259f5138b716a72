// The main motor drive on a test thread against recording outputs, on the virtual clock: the
// speed characteristic, the choice of event for a new speed, the ramp, the braking and the
// direction change in time, the brake PWM and the two observers, and the machine's own
// configuration files.
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IAnalogOutput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IMachinePosition.h"
#include "io/PDOI/IPowerDownObserverMGR.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "main_shaft/UMS/CBrakeObserver.h"
#include "main_shaft/UMS/CBrakePWM.h"
#include "main_shaft/UMS/CDrive.h"
#include "main_shaft/UMS/CHammerObserver.h"
#include "main_shaft/UMS/CPulseByBrake.h"
#include "main_shaft/UMS/CPulseByFpga.h"
#include "main_shaft/UMS/CSpeedRamp.h"
#include "main_shaft/UMS/ISpeedSensor.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "main_shaft/tests/UMSTestSupport.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/tests/EXMRecordingManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace UMSDriveTest
{

using UMSTest::COutput;
using UMSTest::CStepResult;
using UMSTest::readFile;
using UMSTest::readXml;
using UMSTest::sourceFile;

// Builds the observer's configuration as text. The TYPE attribute names the pulser class to
// create, so a test can also ask for one that does not exist. At 10 ms a tick, TimeoutMs is 5
// ticks in the window before hammering starts and TimeoutHammerMs is 300 ticks of hammering before
// it is given up.
std::string hammerConfig(bool inUse, const std::string& pulser)
{
    return "<OBJECT>\n<UMS_CHammerObserver ID=\"0 \" VERSION=\"1 \">\n<InUse>" +
           std::string(inUse ? "1" : "0") +
           " </InUse>\n<TimeoutMs>50 </TimeoutMs>\n<TimeoutHammerMs>3000 </TimeoutHammerMs>\n"
           "<Pulser TYPE=\"" +
           pulser +
           "\">\n<IntervalMs>43 </IntervalMs>\n<WeightMs>15 </WeightMs>\n</Pulser>\n"
           "</UMS_CHammerObserver>\n</OBJECT>\n";
}

// Gives each test a drive on its own thread with recording outputs. The test body never touches
// the drive directly but goes through m_ums->run, which returns when the work is done, so outputs
// and states can be checked right after a call. Time moves only through ticks().
class UMSDriveTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        UMSTest::forgetPublishedStates();
        MSGI::CMsgTimer::initTimerSlots();
        m_exm = std::make_unique<EXMTest::CRecordingExm>();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        // The points are registered before a drive is made, because the drive takes them by name
        // while it starts. A test that wants one missing unregisters it before calling makeDrive.
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        points->registerIOPoint("doMainMotorDirection", static_cast<IOPI::IDigitalOutput*>(&m_dir));
        points->registerIOPoint("doMainMotorBrake", static_cast<IOPI::IDigitalOutput*>(&m_brake));
        points->registerIOPoint("aoMainMotor", static_cast<IOPI::IAnalogOutput*>(&m_motor));
        points->registerIOPoint("doLowSpeedHighCurrent",
                                static_cast<IOPI::IDigitalOutput*>(&m_lowHigh));
        points->registerIOPoint("doMainMotorSpeedLow",
                                static_cast<IOPI::IDigitalOutput*>(&m_lowLow));
        points->registerIOPoint("IO_MachinePosition", &m_position);
        m_ums = std::make_unique<MSGITest::CTestThread>("UMS", 13);
    }

    void TearDown() override
    {
        // The drive is destroyed on its own thread, so this comes before the thread is reset, and
        // the point manager follows after both.
        m_ums->run([&] { m_drive.reset(); });
        m_ums.reset();
        IOPI::IIOPointMGR::deleteInstance();
        m_exm.reset();
        CMessagingFixture::TearDown();
    }

    // Makes and starts the drive; the hammer observer's configuration text, when given, is
    // read first.
    void makeDrive(const std::string& hammer = "")
    {
        m_ums->run([&] {
            m_drive = std::make_unique<UMS::CDrive>(m_ums->get());
            m_drive->resolveRelations();
            // An empty text counts as read, so m_configRead turns false only when a given text is
            // refused. The start goes on in either case, which lets a test look at a drive whose
            // hammer configuration failed.
            m_configRead = hammer.empty() || readXml(*m_drive->getHammerObserver(), hammer);
            m_drive->initialize(SYMI::CStepTokenPtr());
            ASSERT_TRUE(m_drive->startBehavior());
        });
    }

    void setSpeed(long speed, long mode)
    {
        // The mode decides how the new speed is reached: in these tests 0 allows braking, 1 goes
        // there without braking, and 20 is a ramp that adds 20 per step.
        m_ums->run([&] { m_drive->setSpeed(speed, mode); });
    }

    std::string state()
    {
        std::string name;
        m_ums->run([&] { name = m_drive->getCurrentStateName(); });
        return name;
    }

    uint32_t dac(unsigned long speed)
    {
        uint32_t value = 0;
        // This is more than a calculation: speedToDac also switches the speed range output.
        // Calling dac() in an expectation can therefore change m_lowHigh.
        m_ums->run([&] { value = m_drive->speedToDac(speed); });
        return value;
    }

    void setCalibration(int id, int32_t value)
    {
        m_ums->run([&] {
            // Puts the parameter into the drive's calibration set, where it takes effect at the
            // next conversion without a restart. Values stay for the life of the drive, so later
            // checks in a test build on earlier ones.
            m_drive->getCalibration()->getSet().addParameter(
                PARI::CParameterHandle(new PARI::CParameter(id, new PARI::CVariant(value))));
        });
    }

    // One tick is 10 ms of virtual time.
    static void ticks(uint32_t n) { OXF::stepTicks(n); }

    COutput m_dir{1, 1};
    COutput m_brake;
    COutput m_motor{65535};
    COutput m_lowHigh;
    COutput m_lowLow;
    UMSTest::CFakePosition m_position;
    UMSTest::CFakeSpeedSensor m_sensor;
    std::unique_ptr<EXMTest::CRecordingExm> m_exm;
    std::unique_ptr<MSGITest::CTestThread> m_ums;
    std::unique_ptr<UMS::CDrive> m_drive;
    bool m_configRead = false;
};

TEST_F(UMSDriveTest, TheCharacteristicHasTwoRangesAndStaysWithinTheOutput)
{
    makeDrive();
    struct SCase
    {
        unsigned long speed;
        uint32_t value;
        uint32_t lowRange;
    };
    // Factory calibration: factor 525, divisor 10, offset 55000, 55 rpm at 3070, 16.3 rpm a step.
    const SCase cases[] = {
        {55, 3070, 1},   {99, 3072, 1},    {10, 3068, 1},    {100, 5500, 0},
        {300, 16000, 0}, {1200, 63250, 0}, {2000, 63250, 0}, {0, 0, 0},
    };
    // Below 100 rpm the value is 3070 plus the distance from 55 rpm divided by 16.3, cut towards
    // zero: 99 gives 44 / 16.3 = 2, so 3072, and 10 gives -2, so 3068. From 100 rpm on it is
    // ((speed - 100) * 525 + 55000) / 10: 300 gives 160000 / 10 = 16000. Speeds above 1200 are
    // treated as 1200, which is why 2000 also gives 63250.
    for (const SCase& c : cases)
    {
        EXPECT_EQ(dac(c.speed), c.value) << c.speed;
        // Speed 0 gives 0 in either range, so the range output is left unchecked for it.
        if (c.speed != 0)
        {
            EXPECT_EQ(m_lowHigh.value(), c.lowRange) << c.speed;
        }
    }
    // The low-current variant is not configured: its output is never switched.
    EXPECT_TRUE(m_lowLow.writes() == std::vector<uint32_t>{0});

    // Values from the parameter set win over the configuration's.
    setCalibration(PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, 3000);
    EXPECT_EQ(dac(55), 3000u);
    // A negative product is a negative value, which gives 0 (never a huge unsigned one).
    setCalibration(PARI::SRC_CALIBRATION_SPEED_FACTOR, -525);
    // With the factor at -525, 300 rpm gives 200 * -525 + 55000 = -50000 before the division.
    EXPECT_EQ(dac(300), 0u);
    // A divisor of 0 gives 0.
    setCalibration(PARI::SRC_CALIBRATION_SPEED_DIVISOR, 0);
    EXPECT_EQ(dac(300), 0u);
    // A value above the output's range maximum is written as the maximum.
    setCalibration(PARI::SRC_CALIBRATION_SPEED_DIVISOR, 1);
    setCalibration(PARI::SRC_CALIBRATION_SPEED_FACTOR, 525);
    // With divisor 1, 1200 rpm gives 1100 * 525 + 55000 = 632500, far above the 65535 of the
    // output. The limit is applied on writing, so this goes through writeSpeedOutput and not
    // through dac().
    m_ums->run([&] { m_drive->writeSpeedOutput(1200); });
    EXPECT_EQ(m_motor.value(), 65535u);
}

TEST_F(UMSDriveTest, ANewSpeedIsOneEventChosenByTargetDirectionAndTolerance)
{
    struct SCase
    {
        long from;
        long to;
        long mode;
        const char* state;
        uint32_t brake;
    };
    const SCase cases[] = {
        {500, 460, 0, "control", 0},       // 460 + 46 >= 500: accelerate
        {500, 450, 0, "braking", 1},       // 450 + 45 < 500: brake
        {500, 450, 1, "control", 0},       // mode 1 never brakes
        {500, 600, 0, "control", 0},       // faster
        {500, -500, 0, "preChangeDir", 0}, // a sign change reverses
        {500, 0, 0, "stopped", 1},         // 0 stops with the brake applied
    };
    for (const SCase& c : cases)
    {
        makeDrive();
        // The sensor is set to the starting speed because the choice between braking and
        // accelerating looks at the measured speed.
        m_sensor.m_speed = c.from;
        // Mode 1 reaches the starting speed without a brake phase, so each case begins in control
        // whatever its target is.
        setSpeed(c.from, 1);
        ASSERT_EQ(state(), "control");
        setSpeed(c.to, c.mode);
        EXPECT_EQ(state(), c.state) << c.from << " -> " << c.to << " mode " << c.mode;
        EXPECT_EQ(m_brake.value(), c.brake) << c.to;
        if (std::string(c.state) == "control")
        {
            // The motor value depends on the amount of the speed alone; the sign goes to the
            // direction output.
            EXPECT_EQ(m_motor.value(), dac(static_cast<unsigned long>(std::labs(c.to))));
        }
        // The old drive is destroyed on its thread before the next case makes a new one, so no
        // state carries over.
        m_ums->run([&] { m_drive.reset(); });
    }
    // The same speed again while the shaft runs too fast brakes in mode 0.
    makeDrive();
    m_sensor.m_speed = 300;
    setSpeed(300, 0);
    // The command stays at 300 and only the measured speed changes. 300 + 30 is below 400, so the
    // repeated command brakes; comparing the two commanded speeds would have found nothing to do.
    m_sensor.m_speed = 400;
    setSpeed(300, 0);
    EXPECT_EQ(state(), "braking");
}

TEST_F(UMSDriveTest, ARampStepsEvery20msFrom100AndSlowSpeedsAreWrittenAtOnce)
{
    makeDrive();
    setSpeed(600, 20);
    long current = 0;
    m_ums->run([&] { current = m_drive->getRamp()->getCurrent(); });
    // The first step is taken within setSpeed: the ramp starts at 100 and adds 20 at once.
    EXPECT_EQ(current, 120);
    EXPECT_EQ(m_motor.value(), dac(120));
    // 46 ticks are 460 ms, so 120 + 23 * 20 = 580, one step short of the target.
    ticks(46); // 23 steps
    m_ums->run([&] { current = m_drive->getRamp()->getCurrent(); });
    EXPECT_EQ(current, 580);
    ticks(2); // the 24th step, 480 ms after the start
    std::string rampState;
    m_ums->run([&] {
        current = m_drive->getRamp()->getCurrent();
        rampState = m_drive->getRamp()->getCurrentStateName();
    });
    EXPECT_EQ(current, 600);
    // Having reached the target the ramp returns to init, the state in which it also stays when no
    // ramp is needed.
    EXPECT_EQ(rampState, "init");
    EXPECT_EQ(m_motor.value(), dac(600));

    m_ums->run([&] { m_drive.reset(); });
    makeDrive();
    // Both targets lie below the 100 at which a ramp starts, so mode 20 writes them directly and
    // the ramp never leaves init.
    setSpeed(50, 20);
    EXPECT_EQ(m_motor.value(), dac(50));
    setSpeed(80, 20);
    EXPECT_EQ(m_motor.value(), dac(80));
    m_ums->run([&] { rampState = m_drive->getRamp()->getCurrentStateName(); });
    EXPECT_EQ(rampState, "init");
}

TEST_F(UMSDriveTest, AReversalReleasesBrakesAndReleasesBeforeTheMotorRestarts)
{
    makeDrive();
    m_sensor.m_speed = 300;
    setSpeed(300, 0);
    ASSERT_EQ(m_motor.value(), 16000u);
    // The sensor keeps reporting 300 during the whole reversal. The sequence is run by time and
    // does not wait for the shaft to slow down.
    setSpeed(-300, 0);
    struct SPhase
    {
        uint32_t ticksBefore;
        const char* state;
        uint32_t brake;
        uint32_t direction;
        uint32_t motor;
    };
    const SPhase phases[] = {
        {0, "preChangeDir", 0, 1, 0}, {4, "preChangeDir", 0, 1, 0},  {1, "changeDir", 1, 0, 0},
        {14, "changeDir", 1, 0, 0},   {1, "postChangeDir", 0, 0, 0}, {4, "postChangeDir", 0, 0, 0},
        {1, "control", 0, 0, 16000},
    };
    // Each phase is checked one tick before its end and at the switch: 5 ticks with motor and
    // brake off, 15 with the brake on and the direction already changed, 5 with the brake off
    // again. That makes 250 ms, after which the motor gets its value for 300 rpm.
    for (const SPhase& p : phases)
    {
        ticks(p.ticksBefore);
        EXPECT_EQ(state(), p.state);
        EXPECT_EQ(m_brake.value(), p.brake) << p.state;
        EXPECT_EQ(m_dir.value(), p.direction) << p.state;
        EXPECT_EQ(m_motor.value(), p.motor) << p.state;
    }
    // A stop during the sequence lets it run to its end, then the drive stands.
    setSpeed(300, 0);
    // The stop arrives in the middle of a new reversal. It is kept until the sequence has ended,
    // so the direction output still changes to 1 while the motor stays at 0.
    setSpeed(0, 0);
    EXPECT_EQ(state(), "preChangeDir");
    ticks(25);
    EXPECT_EQ(state(), "stopped");
    EXPECT_EQ(m_motor.value(), 0u);
    EXPECT_EQ(m_dir.value(), 1u);
}

TEST_F(UMSDriveTest, ANewTargetDuringBrakingIsAppliedWhenBrakingEnds)
{
    makeDrive();
    m_sensor.m_speed = 500;
    setSpeed(500, 0);
    // 400 + 40 is below the measured 500, so this brakes with the motor output at 0.
    setSpeed(400, 0);
    ASSERT_EQ(state(), "braking");
    EXPECT_EQ(m_motor.value(), 0u);
    // Only replaces the target: no output changes and no second brake phase starts. At 500 the
    // shaft is still too fast for it, so three more ticks pass in braking.
    setSpeed(300, 0);
    ticks(3);
    EXPECT_EQ(state(), "braking");
    m_sensor.m_speed = 320; // within 10 percent of 300
    // The measured speed is looked at again on each tick, so one is enough to see that 320 is
    // within 300 + 30.
    ticks(1);
    EXPECT_EQ(state(), "control");
    // 16000 belongs to 300 rpm. The replaced target of 400 would have given (300 * 525 + 55000) /
    // 10 = 21250.
    EXPECT_EQ(m_motor.value(), 16000u);
    EXPECT_EQ(m_brake.value(), 0u);
}

TEST_F(UMSDriveTest, TheBrakePwmApplies11TicksAndReleasesOneEachCountedByTheObserver)
{
    makeDrive();
    m_ums->run([&] { m_drive->getBrakePWM()->startBraking(100); });
    // Drops the writes made by startBraking, so the recording starts with the first tick.
    m_brake.clear();
    std::vector<uint32_t> levels;
    for (int i = 0; i < 24; ++i)
    {
        ticks(1);
        levels.push_back(m_brake.value());
    }
    // Ticks 1 to 10 keep the brake, the 11th releases it, the 12th applies it again.
    std::vector<uint32_t> expected(24, 1);
    // Index 10 is the 11th tick and index 22 the 23rd, so the pattern repeats after 12 ticks. That
    // leaves 22 of the 24 ticks with the brake applied.
    expected[10] = 0;
    expected[22] = 0;
    EXPECT_EQ(levels, expected);
    m_ums->run([&] {
        m_drive->getBrakePWM()->stopBraking();
        // The observer's timer handler is called directly, so the total can be read without
        // letting virtual time pass, which could add to it.
        m_drive->getBrakeObserver()->onTimer();
    });
    EXPECT_EQ(m_brake.value(), 0u);
    int32_t brakeTime = 0;
    m_ums->run([&] { brakeTime = m_drive->getBrakeObserver()->getBrakeTime(); });
    EXPECT_EQ(brakeTime, 220); // 22 applied ticks
}

TEST_F(UMSDriveTest, BrakeOverheatIsRaisedOncePerEpisodeAndOnDriveStates)
{
    makeDrive();
    UMS::CDrive::CBrakeObserver* observer = nullptr;
    m_ums->run([&] {
        observer = m_drive->getBrakeObserver();
        // 3000 * 10 is exactly 30000 ms. That is still allowed; the 10 ms added afterwards exceed
        // the limit.
        for (int i = 0; i < 3000; ++i)
            observer->addBrakeTime(10);
        observer->onTimer();
    });
    EXPECT_TRUE(m_exm->thrown().empty());
    m_ums->run([&] {
        observer->addBrakeTime(10);
        observer->onTimer();
        // The second evaluation finds the same excess and must not raise it again, since the
        // episode has not ended.
        observer->onTimer();
    });
    EXPECT_EQ(m_exm->thrownWithIds(), std::vector<std::string>{"28/1 Brake OverHeat"});
    // A drive state sent while the brake is too hot repeats the exception, which brings the count
    // to 2 without any new braking.
    m_ums->run([] {
        UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender sender;
        sender.send(1);
    });
    m_ums->run([] {});
    EXPECT_EQ(m_exm->thrown().size(), 2u);

    // A short observation period: the sum falls out of the window and a new excess raises anew.
    const std::string config = "<OBJECT>\n<UMS_CBrakeObserver ID=\"0 \" VERSION=\"1 \">\n"
                               "<MaxBrakeTimeMs>100 </MaxBrakeTimeMs>\n"
                               "<ObservingTimeS>3 </ObservingTimeS>\n<Log>0 </Log>\n"
                               "</UMS_CBrakeObserver>\n</OBJECT>\n";
    // Starts as true, so that the false expected later must have come from the observer.
    bool overheated = true;
    m_ums->run([&] {
        ASSERT_TRUE(readXml(*observer, config));
        // An observing time of 3 s gives a ring of three buckets, and each onTimer moves on by
        // one. The 110 ms are evaluated by the first call and have dropped out after three more.
        EXPECT_EQ(observer->getBucketCount(), 3u);
        observer->addBrakeTime(110);
        observer->onTimer(); // 110: the old episode goes on
        observer->onTimer();
        observer->onTimer();
        observer->onTimer(); // the bucket has left the window
        // Read before the next brake time is added, because this is the moment at which the
        // episode has ended. Only then can the 200 ms, above the limit of 100, raise a third
        // exception.
        overheated = observer->isOverheated();
        observer->addBrakeTime(200);
        observer->onTimer();
    });
    EXPECT_FALSE(overheated);
    EXPECT_EQ(m_exm->thrown().size(), 3u);

    // An observation period below 1 is refused; the ring keeps its length.
    const std::string zero = "<OBJECT>\n<UMS_CBrakeObserver ID=\"0 \" VERSION=\"1 \">\n"
                             "<MaxBrakeTimeMs>100 </MaxBrakeTimeMs>\n"
                             "<ObservingTimeS>0 </ObservingTimeS>\n<Log>0 </Log>\n"
                             "</UMS_CBrakeObserver>\n</OBJECT>\n";
    m_ums->run([&] {
        // Reading still succeeds: only the unusable period is passed over, not the file. The ring
        // needs at least one bucket to collect brake time in.
        ASSERT_TRUE(readXml(*observer, zero));
        EXPECT_EQ(observer->getBucketCount(), 3u);
        EXPECT_EQ(observer->getObservingTimeS(), 3);
    });
}

// Plays the part of the position window towards the hammer observer. It keeps a reference to the
// thread, which has to outlive it.
class CWindowSender
{
public:
    explicit CWindowSender(MSGITest::CTestThread& thread) : m_thread(thread) {}
    void send(bool inWindow)
    {
        m_thread.run([inWindow] {
            // Static, because send takes a pointer to the name: the string must stay valid after
            // this lambda has returned.
            static const std::string name = UMS::CDrive::CHammerObserver::WINDOW_NAME;
            UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender sender;
            sender.send(&name, inWindow, 1, 0, nullptr, nullptr);
        });
        // The empty run lets the thread deliver the message, so a caller can check the observer's
        // state right after send.
        m_thread.run([] {});
    }

private:
    MSGITest::CTestThread& m_thread;
};

TEST_F(UMSDriveTest, AShaftStandingInTheHammerWindowIsHammeredAndThenReportedBlocked)
{
    makeDrive(hammerConfig(true, "UMS_CPulseByBrake"));
    UMS::CDrive::CHammerObserver* hammer = nullptr;
    m_ums->run([&] { hammer = m_drive->getHammerObserver(); });
    ASSERT_TRUE(m_configRead);
    ASSERT_TRUE(hammer->isInUse());
    auto hammerState = [&] {
        std::string name;
        m_ums->run([&] { name = hammer->getCurrentStateName(); });
        return name;
    };
    CWindowSender window(*m_ums);

    // Slow speeds never observe.
    setSpeed(50, 1);
    EXPECT_EQ(hammerState(), "deactivated");
    setSpeed(300, 1);
    EXPECT_EQ(hammerState(), "Idle");

    // Standing outside the window is no hammering.
    ticks(50);
    EXPECT_EQ(hammerState(), "Idle");

    // Standing inside it: the pulser runs until the shaft leaves the window.
    window.send(true);
    // 5 ticks are the TimeoutMs of 50 ms that the shaft has to stay in the window before the
    // pulser starts.
    ticks(5);
    EXPECT_EQ(hammerState(), "Hammer");
    // Cleared after hammering has begun, so the recording holds the next 10 ticks alone: one write
    // per tick and two rounds of the 5-tick cycle.
    m_brake.clear();
    ticks(10);
    const std::vector<uint32_t> pulses = m_brake.writes();
    EXPECT_EQ(pulses, (std::vector<uint32_t>{0, 1, 1, 1, 0, 0, 1, 1, 1, 0}));
    // Leaving the window ends the hammering at once, without a tick, and releases the brake
    // wherever the cycle stands.
    window.send(false);
    EXPECT_EQ(hammerState(), "Idle");
    EXPECT_EQ(m_brake.value(), 0u);
    EXPECT_TRUE(m_exm->thrown().empty());

    // Staying longer than 3000 ms: one exception, the pulser stops.
    window.send(true);
    ticks(5);
    ASSERT_EQ(hammerState(), "Hammer");
    // 299 ticks are 2990 ms of hammering, still inside TimeoutHammerMs. The single tick that
    // follows completes the 3000 ms.
    ticks(299);
    EXPECT_EQ(hammerState(), "Hammer");
    ticks(1);
    EXPECT_EQ(hammerState(), "HammerTimeOut");
    m_brake.clear();
    // Another 5000 ms in the window bring neither a brake write nor a second exception: the
    // observer waits in HammerTimeOut until the shaft leaves the window.
    ticks(500);
    EXPECT_TRUE(m_brake.writes().empty());
    EXPECT_EQ(m_exm->thrownWithIds(), std::vector<std::string>{"28/1 Blocked in HammerMode"});
    EXPECT_FALSE(
        CCVI::CMsgCCVConditionItemStateChanged::getLastFulFilled(CCVI::MainDriveUnblocked));
    window.send(false);
    EXPECT_EQ(hammerState(), "Idle");

    // Backward never observes.
    setSpeed(-300, 1);
    EXPECT_EQ(hammerState(), "deactivated");
}

TEST_F(UMSDriveTest, WithoutPositionPointOrUsablePulserTheHammerModeIsOff)
{
    struct SCase
    {
        std::string config;
        bool withPosition;
        bool inUse;
    };
    const SCase cases[] = {
        {hammerConfig(true, "UMS_CPulseByBrake"), true, true},
        {hammerConfig(true, "UMS_CPulseByBrake"), false, false},
        {hammerConfig(true, "UMS_CPulseByMagic"), true, false}, // the file is refused
        {hammerConfig(true, "UMS_CPulseByFpga"), true, false},  // its outputs are missing
        {hammerConfig(false, "UMS_CPulseByBrake"), true, false},
        {"<OBJECT>\n<UMS_CHammerObserver ID=\"0 \" VERSION=\"1 \">\n<InUse>1 </InUse>\n"
         "<TimeoutMs>50 </TimeoutMs>\n<TimeoutHammerMs>3000 </TimeoutHammerMs>\n"
         "<Pulser TYPE=\"NULL\"/></UMS_CHammerObserver>\n</OBJECT>\n",
         true, false}, // no pulser
    };
    // The first case is the working one, and each of the others takes away a single condition. The
    // hammer mode may be off, but the drive must start and accept a speed in all of them;
    // makeDrive asserts the start.
    for (const SCase& c : cases)
    {
        // Unregistered before makeDrive, since the point has to be missing while the drive starts.
        // It is put back at the end of the pass, so the next case starts from the complete set.
        if (!c.withPosition)
            IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("IO_MachinePosition");
        makeDrive(c.config);
        bool inUse = true;
        std::string state;
        m_ums->run([&] {
            inUse = m_drive->getHammerObserver()->isInUse();
            // 300 rpm in mode 1 would bring a usable observer to Idle, so a mode that is off shows
            // in the state as well as in the flag.
            m_drive->setSpeed(300, 1);
            state = m_drive->getHammerObserver()->getCurrentStateName();
        });
        EXPECT_EQ(inUse, c.inUse) << c.config;
        EXPECT_EQ(state, c.inUse ? "Idle" : "") << c.config;
        m_ums->run([&] { m_drive.reset(); });
        if (!c.withPosition)
            IOPI::IIOPointMGR::getInstance()->registerIOPoint("IO_MachinePosition", &m_position);
    }
}

TEST_F(UMSDriveTest, ThePulseGeneratorsWriteTheirTimes)
{
    std::vector<std::unique_ptr<COutput>> outputs;
    const char* names[] = {"doPWMHammerMode5", "doPWMHammerIntervalL", "doPWMHammerIntervalH",
                           "doPWMHammerWeightL", "doPWMHammerWeightH"};
    for (const char* name : names)
    {
        // The range maximum of 255 makes each output one byte wide, which is why the two times are
        // split into a low and a high part.
        outputs.push_back(std::make_unique<COutput>(255));
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(
            name, static_cast<IOPI::IDigitalOutput*>(outputs.back().get()));
    }
    EXPECT_EQ(UMS::CDrive::CHammerObserver::CPulseByFpga::toTicks(43), 692u);
    EXPECT_EQ(UMS::CDrive::CHammerObserver::CPulseByFpga::toTicks(15), 241u);
    UMS::CDrive::CHammerObserver::CPulseByFpga fpga;
    ASSERT_TRUE(fpga.initialize());
    // 692 is 2 * 256 + 180, so the low output gets 180 and the high one 2. 241 fits into one byte,
    // and its high output is written as 0.
    EXPECT_EQ(outputs[1]->writes(), std::vector<uint32_t>{692 & 0xFF});
    EXPECT_EQ(outputs[2]->writes(), std::vector<uint32_t>{2});
    EXPECT_EQ(outputs[3]->writes(), std::vector<uint32_t>{241});
    EXPECT_EQ(outputs[4]->writes(), std::vector<uint32_t>{0});
    fpga.startPulse();
    fpga.stopPulse();
    EXPECT_EQ(outputs[0]->writes(), (std::vector<uint32_t>{1, 0}));
    // The outputs are locals of this test, so their names are removed before the objects go out of
    // scope and the manager is left with dangling pointers.
    for (const char* name : names)
        IOPI::IIOPointMGR::getInstance()->unregisterIOPoint(name);

    // By the brake: a 50 ms cycle, released at 0 and 10 ms, applied at 20, 30 and 40.
    m_ums->run([&] {
        UMS::CDrive::CHammerObserver::CPulseByBrake brake;
        ASSERT_TRUE(brake.initialize());
        m_brake.clear();
        for (int i = 0; i < 5; ++i)
            brake.tick();
        brake.stopPulse();
    });
    // The first tick gives the released step at 10 ms, the next three the applied ones, and the
    // fifth the released step at 0 of the next cycle. The last 0 comes from stopPulse.
    EXPECT_EQ(m_brake.writes(), (std::vector<uint32_t>{0, 1, 1, 1, 0, 0}));
}

TEST_F(UMSDriveTest, TheMachinesConfigurationAndCalibrationLoad)
{
    makeDrive();
    m_ums->run([&] {
        // The files are read into a drive that is already running, so the getters have to show the
        // new values without another start.
        ASSERT_TRUE(readFile(*m_drive, sourceFile("data/V/UMS_CDrive1.xml")));
        EXPECT_EQ(m_drive->getLowSpeedMax(), 100u);
        EXPECT_STREQ(m_drive->getHammerObserver()->getPulser()->getName(), "UMS_CPulseByBrake");
        EXPECT_EQ(m_drive->getBrakeObserver()->getObservingTimeS(), 1000);
        ASSERT_TRUE(readFile(*m_drive->getCalibration()->getPacker(),
                             sourceFile("data/V/SRC_CALIBRATION_SPEED1.xml")));
    });
    // The emulator's motor model inverts exactly these values.
    for (int id : {PARI::SRC_CALIBRATION_SPEED_FACTOR, PARI::SRC_CALIBRATION_SPEED_DIVISOR,
                   PARI::SRC_CALIBRATION_SPEED_OFFSET, PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE})
    {
        PARI::CParameterPtr parameter;
        m_ums->run([&] { m_drive->getCalibration()->getParameter(parameter, id); });
        // Needed because the expected outputs below equal those of the factory calibration.
        // Without this check a file that set nothing would pass unnoticed.
        ASSERT_TRUE(PARI::CParameter::hasValue(parameter, PARI::DEFAULT, false)) << id;
    }
    EXPECT_EQ(dac(55), 3070u);
    EXPECT_EQ(dac(100), 5500u);
    EXPECT_EQ(dac(1200), 63250u);
}

// Manager and observer in one object: the constructor installs it as the instance, and the drive
// finds the list of participants through it. The list holds plain pointers and owns nothing, so
// each participant has to unregister before it is destroyed.
class CPowerDown : public PDOI::IPowerDownObserverMGR, public PDOI::IPowerDownObserver
{
public:
    CPowerDown() { PDOI::IPowerDownObserverMGR::setInstance(this); }
    unsigned getPriority() const override { return 0; }
    PDOI::IPowerDownObserver* getPowerDownObserver() override { return this; }
    void registerPowerDownCB(PDOI::IPowerDownCB* participant) override
    {
        participants.push_back(participant);
    }
    void unregisterPowerDownCB(PDOI::IPowerDownCB* participant) override
    {
        std::erase(participants, participant);
    }
    std::vector<PDOI::IPowerDownCB*> participants;

protected:
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
};

TEST_F(UMSDriveTest, TheDriveTakesPartInThePowerDownAndStopsTheMotorOutput)
{
    // Without a power-down manager the drive runs all the same.
    makeDrive();
    setSpeed(300, 1);
    EXPECT_EQ(m_motor.value(), 16000u);
    m_ums->run([&] { m_drive.reset(); });

    // Created before the second drive, which registers while it is being made. It must also
    // outlive that drive, because the drive unregisters from it on destruction.
    CPowerDown powerDown;
    makeDrive();
    ASSERT_EQ(powerDown.participants.size(), 1u);
    PDOI::IPowerDownCB* participant = powerDown.participants[0];
    EXPECT_EQ(participant->getPowerDownOrder(), 5);
    setSpeed(300, 1);
    // The callbacks are run on the drive's thread, in the order of a real power-down: first the
    // warning, then the end.
    m_ums->run([&] {
        participant->onPowerDown();
        participant->onPowerDownFinished();
    });
    EXPECT_EQ(m_motor.value(), 0u);
    // Reset here and not left to TearDown, because powerDown is a local and would be gone by then.
    m_ums->run([&] { m_drive.reset(); });
    EXPECT_TRUE(powerDown.participants.empty());
}

TEST_F(UMSDriveTest, AMissingMandatoryOutputFailsTheStepAndTheCompanionsStillStart)
{
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("aoMainMotor");
    CStepResult result;
    std::string rampState;
    std::string pwmState;
    m_ums->run([&] {
        m_drive = std::make_unique<UMS::CDrive>(m_ums->get());
        m_drive->resolveRelations();
        // A real step token, unlike the empty one in makeDrive, so the failure is reported to
        // result and can be counted. result is declared outside the lambda because the token keeps
        // its address.
        m_drive->initialize(SYMI::CStepTokenPtr(new SYMI::CStepToken(&result)));
        // Both states are read before startBehavior: the ramp and the brake PWM are already in
        // their first state after initialize, although that step failed.
        rampState = m_drive->getRamp()->getCurrentStateName();
        pwmState = m_drive->getBrakePWM()->getCurrentStateName();
        ASSERT_TRUE(m_drive->startBehavior());
        // Commands reach no output, and nothing breaks.
        m_drive->setSpeed(300, 0);
        m_drive->setSpeed(100, 0);
    });
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(rampState, "init");
    EXPECT_EQ(pwmState, "NotBraking");
    // The direction output is registered and would record a write. That it stays empty shows that
    // the commands stop before any output once one of the mandatory ones is missing.
    EXPECT_TRUE(m_dir.writes().empty());
}

} // namespace UMSDriveTest
