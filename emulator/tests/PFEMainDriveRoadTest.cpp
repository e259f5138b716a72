// The main drive against the machine's own expression file on the virtual clock: a commanded
// speed turns the simulated shaft at that speed as the speed measuring sees it (the motor model
// inverts the factory calibration), and the simulator's motor load item raised past the
// over-current threshold blocks the drive after the warm-up time. The speed measuring runs on
// its own timer, as on the machine.
#include "PFETestSupport.h"

#include "emulator/PFE/CPlatformEmulatorMGR.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "main_shaft/UMS/CCurrentObserver.h"
#include "main_shaft/UMS/CDrive.h"
#include "main_shaft/UMS/CSpeedMeasuring.h"
#include "main_shaft/UMS/CSpeedSensorKR.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/tests/EXMRecordingManager.h"

namespace
{

using namespace PFETest;

class CSpeeds : public UMS::ISpeedMeasureCB
{
public:
    void onSpeedMeasured(unsigned long rpm) override { values.push_back(static_cast<long>(rpm)); }
    std::vector<long> values;
};

class PFEMainDriveRoadTest : public CPlatformFixture
{
protected:
    void SetUp() override
    {
        CPlatformFixture::SetUp();
        m_exm = std::make_unique<EXMTest::CRecordingExm>();
        m_ums = std::make_unique<MSGITest::CTestThread>("UMS", 13);

        writeMachineFiles();
        ASSERT_TRUE(PFE::CPlatformEmulatorMGR::createInstance())
            << PFE::CPlatformEmulatorMGR::getStartupError();

        // The drive's side as the main shaft manager wires it, with the factory calibration.
        std::string error;
        m_sensor = std::make_unique<UMS::CSpeedSensorKR>(m_ums->get());
        ASSERT_TRUE(m_sensor->initialize(error)) << error;
        m_manager = std::make_unique<UMS::CWindowEncoderManager>(m_ums->get());
        m_manager->setEncoderSize(144);
        m_manager->addWindow(UMS::CSpeedMeasuring::kWindowName,
                             std::make_unique<UMS::CWindow2Encoder>(0, 71));
        bool initialised = false;
        m_ums->run([&] { initialised = m_manager->initialize(error); });
        ASSERT_TRUE(initialised) << error;
        m_folder->write("calibration.xml", sourceText("data/V/SRC_CALIBRATION_SPEED1.xml"));
        m_ums->run([&] {
            m_drive = std::make_unique<UMS::CDrive>(m_ums->get());
            m_drive->resolveRelations();
            SERI::CTextFileInput input(m_folder->root + "/calibration.xml", "", 2, false);
            ASSERT_TRUE(input.isOk());
            input.readComplexType(*m_drive->getCalibration()->getPacker());
            ASSERT_TRUE(input.isOk());
            m_drive->initialize(SYMI::CStepTokenPtr());
            ASSERT_TRUE(m_drive->startBehavior());
            m_current = std::make_unique<UMS::CCurrentObserver>(m_ums->get(), m_drive.get());
            m_current->createPowerEvaluator();
            m_current->initialize(SYMI::CStepTokenPtr());
            m_measuring =
                std::make_unique<UMS::CSpeedMeasuring>(kIntervalMs, &m_speeds, m_ums->get());
        });

        MSGI::startMessaging();
        announce();
        // The motor turns only while its safety circuit is armed.
        playSafetyCircuit(true);
    }

    void TearDown() override
    {
        m_ums->run([&] {
            m_measuring.reset();
            m_current.reset();
            m_drive.reset();
            m_manager.reset();
            m_sensor.reset();
        });
        m_ums.reset();
        dropSafetyCircuitClock();
        PFE::CPlatformEmulatorMGR::deleteInstance();
        m_listener.reset();
        m_exm.reset();
        CPlatformFixture::TearDown();
    }

    // The speeds the speed measuring hands on by itself (every 800 ms) over the next seconds.
    std::vector<long> measureFor(uint32_t ticks)
    {
        m_ums->run([&] { m_speeds.values.clear(); });
        OXF::stepTicks(ticks);
        std::vector<long> values;
        m_ums->run([&] { values = m_speeds.values; });
        return values;
    }

    static constexpr unsigned long kIntervalMs = 500;

    std::unique_ptr<EXMTest::CRecordingExm> m_exm;
    std::unique_ptr<MSGITest::CTestThread> m_ums;
    std::unique_ptr<UMS::CSpeedSensorKR> m_sensor;
    std::unique_ptr<UMS::CWindowEncoderManager> m_manager;
    std::unique_ptr<UMS::CDrive> m_drive;
    std::unique_ptr<UMS::CCurrentObserver> m_current;
    std::unique_ptr<UMS::CSpeedMeasuring> m_measuring;
    CSpeeds m_speeds;
};

TEST_F(PFEMainDriveRoadTest, TheShaftTurnsAtTheCommandedSpeedInBothRanges)
{
    for (long speed : {55L, 100L, 300L, 1200L})
    {
        m_ums->run([&] { m_drive->setSpeed(speed, 1); });
        OXF::stepTicks(100);
        // Each value may be off by the shaft's travel in one emulator tick (the rotor and the
        // measuring run on their own threads in the same tick); those errors cancel in the mean.
        const std::vector<long> values = measureFor(800);
        ASSERT_GE(values.size(), 9u) << speed;
        double sum = 0;
        for (long measured : values)
        {
            EXPECT_NEAR(measured, speed, speed / 80 + 2) << "commanded " << speed;
            sum += static_cast<double>(measured);
        }
        EXPECT_NEAR(sum / static_cast<double>(values.size()), static_cast<double>(speed), 2.0)
            << "commanded " << speed;
    }
    // Stopping brakes the shaft to a stand.
    m_ums->run([&] { m_drive->setSpeed(0, 0); });
    OXF::stepTicks(100);
    const std::vector<long> values = measureFor(200);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 0);
}

TEST_F(PFEMainDriveRoadTest, AMotorLoadPastTheThresholdBlocksTheDriveAfterTheWarmUpTime)
{
    m_ums->run([&] { m_drive->setSpeed(300, 1); });
    OXF::stepTicks(50);
    long current = 0;
    m_ums->run([&] { current = m_current->getCurrentMa(); });
    EXPECT_NEAR(current, 300, 10);

    m_listener->run([] {
        PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender sender;
        sender.send("MotorLoad", 5000.0);
    });
    OXF::stepTicks(10);
    m_ums->run([&] { current = m_current->getCurrentMa(); });
    EXPECT_GT(current, 5200);
    OXF::stepTicks(280);
    EXPECT_TRUE(m_exm->thrown().empty());
    OXF::stepTicks(30);
    EXPECT_EQ(m_exm->thrown(), std::vector<std::string>{"1 Current overflow or Overheat"});
}

} // namespace
