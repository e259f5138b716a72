// The main motor's safety circuit of the emulated machine with the real upper shaft security and
// the foot control's pedal observer, on the virtual clock. The operating system's time stamps
// follow that clock (10 ms a tick), so the circuit's monoflop and the thread watchdog count the
// same time as the statecharts. The panel's items arm the circuit ("SCKeySenseActive" for a
// start key, "FootControlSensor" for the pedal); a working thread held past its deadline stops
// the retriggering, and the circuit's fall stops the motor and the security.
#include "emulator/PFE/CExpression.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "emulator/tests/PFETestSupport.h"
#include "io/IOPI/IAnalogOutput.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/THMI/IThreadOwner.h"
#include "runtime/tests/OSSTestClock.h"
#include "sensors_inputs/MSSQD5/CFootControlSensorObserver.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensor.h"
#include "sensors_inputs/MSSQD5/IManualSpeedSensorInputs.h"
#include "serialisation/EXMI/EExceptionId.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"
#include "upper_shaft/USSI/CMsgUSSState.h"
#include "upper_shaft/USSQD5/CUpperShaftSecurity.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace SafetyCircuitRoadTest
{

using MSGITest::CTestThread;
using MSSQD5::CManualSpeedSensor;
using Pedal = CManualSpeedSensor::CFootControlSensorObserver;

using OSSTest::CVirtualTimeOSServiceMGR;

class COwner : public THMI::IThreadOwner
{
public:
    const char* getName() const override { return "Watched"; }
    unsigned getPriority() const override { return 21; }
};

// The manual speed sensor's side: what the pedal observer passes on.
class CFootControl : public MSSQD5::IManualSpeedSensorInputs
{
public:
    void setFootControlState(uint32_t value, int32_t footControlClass) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += (m_text.empty() ? "" : ", ") + std::to_string(value) + "/" +
                  std::to_string(footControlClass);
    }
    void setFootControlConnected(bool) override {}
    void setSliderValue(uint32_t) override {}
    void onVirtualFunction(int32_t) override {}
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_text, {});
    }

private:
    std::mutex m_mutex;
    std::string m_text;
};

class CStepWatch : public SYMI::IManagerCB
{
public:
    void onDone() override { outcome = "done"; }
    void onFatalError() override { outcome = "failed"; }
    SYMI::CStepTokenPtr token() { return SYMI::CStepTokenPtr(new SYMI::CStepToken(this)); }
    std::atomic<const char*> outcome{""};
};

class SafetyCircuitRoad : public PFETest::CPlatformFixture
{
protected:
    void SetUp() override
    {
        if (OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::deleteInstance();
        OSSI::IOSServiceMGR::setInstance(new CVirtualTimeOSServiceMGR());
        CPlatformFixture::SetUp();
        THM::CThreadMGR::getInstance()->registerThreadOwner(&m_watched);
        m_exm = std::make_unique<EXMTest::CRecordingExm>();
        writeMachineFiles();
        ASSERT_TRUE(PFE::CPlatformEmulatorMGR::createInstance())
            << PFE::CPlatformEmulatorMGR::getStartupError();
        m_uss = std::make_unique<CTestThread>("USS", 11);
        m_mss = std::make_unique<CTestThread>("MSS", 13);
        m_drive = std::make_unique<CTestThread>("UMS", 13);
        m_drive->run(
            [this] { m_request = std::make_unique<USSI::CMsgUSSSet::CMsgUSSSetSender>(); });
        CStepWatch security;
        m_uss->run([&] {
            m_security = std::make_unique<USSQD5::CUpperShaftSecurity>(m_uss->get());
            m_security->resolveRelations();
            m_security->initialize(security.token());
        });
        CStepWatch pedal;
        m_mss->run([&] {
            m_pedal = std::make_unique<Pedal>(m_footControl, m_mss->get());
            ASSERT_TRUE(m_pedal->setIOPoint("aiFootControl"));
            m_pedal->setPollingRate(20);
            m_pedal->initialize(pedal.token());
        });
        OXF::waitAllIdle();
        ASSERT_STREQ(security.outcome.load(), "done");
        ASSERT_STREQ(pedal.outcome.load(), "done");
        MSGI::startMessaging();
        announce();
        OXF::stepTicks(1);
    }

    void TearDown() override
    {
        if (m_mss)
            m_mss->run([this] { m_pedal.reset(); });
        if (m_uss)
        {
            CStepWatch stopped;
            m_uss->run([&] {
                if (m_security)
                    m_security->prepareTerminate(stopped.token());
            });
            OXF::waitAllIdle();
            m_uss->run([this] { m_security.reset(); });
        }
        if (m_drive)
        {
            // Later tests of the process start from a fresh start's values.
            m_drive->run([this] {
                static_cast<void>(m_request->send(false));
                m_request.reset();
            });
            OXF::waitAllIdle();
        }
        m_uss.reset();
        m_mss.reset();
        m_drive.reset();
        PFE::CPlatformEmulatorMGR::deleteInstance();
        m_listener.reset();
        THM::CThreadMGR::getInstance()->unregisterThreadOwner(&m_watched);
        m_exm.reset();
        CPlatformFixture::TearDown();
        OSSI::IOSServiceMGR::deleteInstance();
        OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    }

    void setItem(const char* item, double value)
    {
        m_listener->run([&] {
            PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender sender;
            sender.send(item, value);
        });
        OXF::waitAllIdle();
    }

    static double graph(const char* name)
    {
        auto* node =
            dynamic_cast<PFE::CExpression*>(IOPI::IIOPointMGR::getInstance()->getIOPoint(name));
        return node != nullptr ? node->getValue() : -1.0;
    }

    // Steps the clock 10 ms at a time until done() holds, at most limitMs; the time it took, or
    // -1.
    template <class F> int stepUntil(F done, int limitMs)
    {
        for (int ms = 0; ms <= limitMs; ms += 10)
        {
            if (done())
                return ms;
            OXF::stepTicks(1);
        }
        return -1;
    }

    std::string pedalState()
    {
        std::string name;
        m_mss->run([&] { name = m_pedal->getCurrentStateName(); });
        return name;
    }

    COwner m_watched;
    CFootControl m_footControl;
    std::unique_ptr<EXMTest::CRecordingExm> m_exm;
    std::unique_ptr<CTestThread> m_uss;
    std::unique_ptr<CTestThread> m_mss;
    std::unique_ptr<CTestThread> m_drive;
    std::unique_ptr<USSI::CMsgUSSSet::CMsgUSSSetSender> m_request;
    std::unique_ptr<USSQD5::CUpperShaftSecurity> m_security;
    std::unique_ptr<Pedal> m_pedal;
};

TEST_F(SafetyCircuitRoad, TheKeySenseArmsTheCircuitUntilAMissedDeadlineLetsItFallAndStopTheMotor)
{
    const auto active = [] { return USSI::CMsgUSSState::getLastActive(); };
    const auto motorReleased = [] { return graph("diScActivationMainMotor") > 0.0; };
    const auto turning = [] { return graph("diUmsSpeed") > 0.0; };
    ASSERT_FALSE(active());
    ASSERT_FALSE(motorReleased());
    // 300 rpm asked of a motor that its circuit holds: the shaft stands.
    ASSERT_TRUE(IOPI::IAnalogOutput::castFrom(point("aoMainMotor"))->write(16000));
    OXF::stepMs(50);
    EXPECT_FALSE(turning());

    // A start key: the security polls the key sense (20 ms), arms the circuit and looks at the
    // motor's stop control 80 ms later.
    setItem("SCKeySenseActive", 1.0);
    const int armed = stepUntil(active, 200);
    EXPECT_GE(armed, 80);
    EXPECT_LE(armed, 100);
    EXPECT_TRUE(motorReleased());
    setItem("SCKeySenseActive", 0.0);
    OXF::stepMs(50);
    EXPECT_TRUE(turning());
    // The drive asks for the security while it runs.
    m_drive->run([this] { static_cast<void>(m_request->send(true)); });
    OXF::stepMs(3000);
    EXPECT_TRUE(active());
    EXPECT_TRUE(motorReleased());
    EXPECT_TRUE(m_exm->thrown().empty());

    // A working thread takes nothing for 300 ms: once 150 ms have passed without its watchdog
    // timer taken, the next retrigger finds it and the retriggering stops.
    MSGITest::CThreadRunner watched(m_watched.getThread());
    std::atomic<bool> held{false};
    std::thread holder([&] {
        watched.run([&] {
            held = true;
            OXF::delay(300);
        });
    });
    while (!held.load())
        std::this_thread::yield();
    const int missed = stepUntil([this] { return !m_exm->thrown().empty(); }, 300);
    ASSERT_GT(missed, 0) << "the miss is found while the thread is held";
    OXF::stepMs(static_cast<uint32_t>(300 - missed));
    holder.join();
    EXPECT_EQ(m_exm->thrown(), std::vector<std::string>{"1 A Process has missed its deadline!"});
    // The last pulse came with the check that found the miss. The circuit's monoflop (1 s, in
    // whole seconds) runs out at the first emulator tick past a second after it; the motor
    // stops, and the security, told by the fallen stop control at its next poll, is no longer
    // active.
    const int fell = stepUntil([&] { return !motorReleased(); }, 1500);
    ASSERT_GE(fell, 0);
    const int sinceLastPulse = 300 - missed + fell;
    EXPECT_GE(sinceLastPulse, 1000);
    EXPECT_LE(sinceLastPulse, 1030);
    OXF::stepMs(30);
    EXPECT_FALSE(active());
    EXPECT_FALSE(turning());
}

TEST_F(SafetyCircuitRoad, APedalPressReachesTheFootControlOnlyOnceItHasArmedTheSecurity)
{
    m_mss->run([this] { m_pedal->startPolling(); });
    OXF::stepMs(20);
    EXPECT_EQ(m_footControl.take(), "0/0") << "the pedal at rest, reported at the start";

    // 0.8 of the pedal's travel reads 148 of 185: forward, (148 - 105) x 185 / 70 = 113. The
    // press waits for the security, which the pedal itself arms ("diScActivationFootControl").
    setItem("FootControlSensor", 0.8);
    OXF::stepMs(40);
    EXPECT_EQ(pedalState(), "waitUSS");
    EXPECT_EQ(m_footControl.take(), "");
    const int armed = stepUntil([] { return USSI::CMsgUSSState::getLastActive(); }, 200);
    EXPECT_GE(armed, 40);
    EXPECT_LE(armed, 80);
    OXF::waitAllIdle();
    EXPECT_EQ(m_footControl.take(), "113/3");
    EXPECT_EQ(pedalState(), "idle");

    // The release goes on at its first poll.
    setItem("FootControlSensor", 0.0);
    OXF::stepMs(20);
    EXPECT_EQ(m_footControl.take(), "0/0");
}

} // namespace SafetyCircuitRoadTest
