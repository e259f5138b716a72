// The emulator manager on the virtual clock: the graph and every point exist when creation
// returns, the tick starts only with the first announcement delivered after messaging starts,
// the rotor turns on it, faults of the file end the creation with their text, and the
// machine's own expression file loads with the points the drivers open.
#include "PFETestSupport.h"

#include "emulator/PFE/CExpressionNamespace.h"
#include "emulator/PFE/CListenerMGR.h"
#include "emulator/PFE/CPlatformEmulator.h"
#include "emulator/PFE/CPlatformEmulatorMGR.h"
#include "emulator/PFE/CScriptActivator.h"
#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/IAnalogOutput.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIicDevice.h"
#include "io/IOPI/IMachinePosition.h"
#include "main_shaft/UMS/CSpeedMeasuring.h"
#include "main_shaft/UMS/CSpeedSensorKR.h"
#include "main_shaft/UMS/CWindowCB.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"

#include <algorithm>

namespace
{

using namespace PFETest;

class PFEPlatformEmulatorTest : public CPlatformFixture
{
protected:
    // Looks up a live node of the running emulator, which must exist along with the name, since
    // the result is dereferenced unchecked. Inside the tests this member hides the XML builder of
    // the same name, which is why they spell out PFETest::node.
    PFE::CExpression& node(const std::string& name)
    {
        return *PFE::CPlatformEmulatorMGR::getInstance()->getEmulator().getNamespace()->findNode(
            name);
    }
};

// Builds a small file: a rotor that starts at 0.5 and is fed a speed of 2, and a digital output
// point. The optional FloatingOutputItem on the rotor is the only difference between the file that
// ticks and the one that does not.
std::string rotorFile(bool withOutputItem)
{
    std::vector<std::string> nodes = {
        input("Speed", "2"),
        PFETest::node("Shaft", "Rotor", {attribute("InitialValue", "Float", "0.5")},
                      {reference("Input", "Speed")}),
        PFETest::node("Out", "DigitalOutputPoint",
                      {attribute("PointId", "String", "doOut"),
                       attribute("Description", "String", "out"),
                       attribute("RangeMin", "UnsignedInteger", "0"),
                       attribute("RangeMax", "UnsignedInteger", "1"),
                       attribute("InitialValue", "Float", "0")}),
    };
    if (withOutputItem)
    {
        nodes.push_back(PFETest::node(
            "ShaftItem", "FloatingOutputItem",
            {attribute("ItemId", "String", "Shaft"), attribute("Description", "String", "shaft"),
             attribute("Factor", "Float", "1"), attribute("RangeMin", "Float", "0"),
             attribute("RangeMax", "Float", "1"), attribute("Unit", "String", "")},
            {reference("Value", "Shaft")}));
    }
    // SIZE is taken after the optional item has been added, so it is 3 without and 4 with it.
    std::string xml =
        "<?xml version=\"1.0\"?>\n<OBJECT>\n<ExpressionNamespace ID=\"1\" VERSION=\"0\">\n"
        "<Expressions SIZE=\"" +
        std::to_string(nodes.size()) + "\">\n";
    for (const std::string& item : nodes)
    {
        xml += item;
    }
    return xml + "</Expressions>\n</ExpressionNamespace>\n</OBJECT>\n";
}

TEST_F(PFEPlatformEmulatorTest,
       CreationReturnsWithEveryPointRegisteredAndTicksOnlyOnceMessagingRuns)
{
    writeFiles(rotorFile(true));
    ASSERT_TRUE(PFE::CPlatformEmulatorMGR::createInstance())
        << PFE::CPlatformEmulatorMGR::getStartupError();
    EXPECT_NE(IOPI::IDigitalOutput::castFrom(point("doOut")), nullptr);
    EXPECT_NE(IOPI::IIicDevice::castFrom(point("IO_IicDevice")), nullptr);
    auto& emulator = PFE::CPlatformEmulatorMGR::getInstance()->getEmulator();

    // Announced, but parked until messaging starts: no tick.
    announce();
    OXF::stepTicks(5);
    EXPECT_FALSE(emulator.isTicking());
    EXPECT_EQ(node("Shaft").getCachedValue(), 0.5);

    MSGI::startMessaging();
    // Lets the parked announcement be delivered before the ticking state is read.
    OXF::waitAllIdle();
    EXPECT_TRUE(emulator.isTicking());
    EXPECT_STREQ(emulator.getCurrentStateName(), "initialized");
    // The first tick does not turn the rotor; each one after adds 2 x 0.01.
    OXF::stepTicks(1);
    EXPECT_EQ(node("Shaft").getCachedValue(), 0.5);
    OXF::stepTicks(3);
    // Three turning ticks make 0.5 + 3 x 0.02 = 0.56. 0.02 has no exact binary form, hence the
    // tolerance, while the untouched start value above is compared exactly.
    EXPECT_NEAR(node("Shaft").getCachedValue(), 0.56, 1e-12);

    // Deleting the manager also takes its points out of the lookup, the file's own as well as the
    // IIC device.
    PFE::CPlatformEmulatorMGR::deleteInstance();
    EXPECT_EQ(point("doOut"), nullptr);
    EXPECT_EQ(point("IO_IicDevice"), nullptr);
}

// Here messaging already runs when the announcement is sent, so a parked message cannot be the
// reason that the tick stays off. The rotor keeps its initial 0.5 through all ten steps.
TEST_F(PFEPlatformEmulatorTest, AFileWithoutOutputItemsNeverTicks)
{
    writeFiles(rotorFile(false));
    ASSERT_TRUE(PFE::CPlatformEmulatorMGR::createInstance());
    MSGI::startMessaging();
    announce();
    OXF::stepTicks(10);
    EXPECT_FALSE(PFE::CPlatformEmulatorMGR::getInstance()->getEmulator().isTicking());
    EXPECT_EQ(node("Shaft").getCachedValue(), 0.5);
}

TEST_F(PFEPlatformEmulatorTest, FaultsOfTheFileOrCatalogEndTheCreationWithTheirText)
{
    struct CCase
    {
        std::string xml;
        std::string importFileName;
        std::string expected;
    };
    // The first three rows break the graph: A and B refer to each other, a type is unknown, a
    // reference has no target. The last two use an empty node list and vary only the import name,
    // which is first empty and then names a file that was not written.
    const std::vector<CCase> cases = {
        {file({PFETest::node("A", "Negation", {}, {reference("Input", "B")}),
               PFETest::node("B", "Negation", {}, {reference("Input", "A")})}),
         "emu\\\\Test", "a node may not depend on itself"},
        {file({PFETest::node("A", "Gearbox", {})}), "emu\\\\Test", "TYPE \"Gearbox\""},
        {file({reference("R", "Nowhere")}), "emu\\\\Test", "names no top-level node"},
        {file({}), "", "no entry \"ExpressionNamespace\""},
        {file({}), "emu\\\\Missing", "cannot be opened"},
    };
    for (const CCase& c : cases)
    {
        writeFiles(c.xml, c.importFileName);
        // Every round thus starts its creation without a ClassCatalog.oba from the round before.
        // remove() only returns false when the file does not exist, so the first round needs no
        // special case.
        std::filesystem::remove(m_folder->data() + "/ClassCatalog.oba");
        EXPECT_FALSE(PFE::CPlatformEmulatorMGR::createInstance()) << c.expected;
        // Only a part of the text is searched for, so the wording around it may change.
        EXPECT_NE(PFE::CPlatformEmulatorMGR::getStartupError().find(c.expected), std::string::npos)
            << PFE::CPlatformEmulatorMGR::getStartupError();
        EXPECT_EQ(PFE::CPlatformEmulatorMGR::getInstance(), nullptr);
        // A failed creation leaves neither an instance nor a registered point behind, so the next
        // round starts from nothing.
        EXPECT_EQ(point("IO_IicDevice"), nullptr);
    }
}

TEST_F(PFEPlatformEmulatorTest, AnImportNameWithoutAFolderLiesInTheDriveItself)
{
    std::string folder;
    std::string fileName;
    PFE::CPlatformEmulator::splitImportFileName("PFE\\Machine", folder, fileName);
    EXPECT_EQ(folder + "|" + fileName, "V:\\PFE|Machine1.xml");
    PFE::CPlatformEmulator::splitImportFileName("Machine", folder, fileName);
    // Without a folder part the backslash stays, because it belongs to the drive's root.
    EXPECT_EQ(folder + "|" + fileName, "V:\\|Machine1.xml");
}

TEST_F(PFEPlatformEmulatorTest, TheMachinesFileLoadsWithThePointsTheDriversOpen)
{
    writeMachineFiles();
    ASSERT_TRUE(PFE::CPlatformEmulatorMGR::createInstance())
        << PFE::CPlatformEmulatorMGR::getStartupError();
    for (const char* name :
         {"doMainMotorDirection", "doMainMotorBrake", "doMainMotorSpeedLow",
          "doLowSpeedHighCurrent", "doRotaryHookSelect", "doScFlipflopClock", "doScMonoflopClock"})
    {
        EXPECT_NE(IOPI::IDigitalOutput::castFrom(point(name)), nullptr) << name;
    }
    auto* motor = IOPI::IAnalogOutput::castFrom(point("aoMainMotor"));
    // A missing point or one of another kind comes back as null, so each pointer is asserted
    // before it is used.
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->getRangeMax(), 65535u);
    auto* position = IOPI::IMachinePosition::castFrom(point("IO_MachinePosition"));
    ASSERT_NE(position, nullptr);
    for (const char* name : {"diUmsAbDirection", "diUmsSpeed", "eDI_AbsoluteMachinePosition",
                             "diFootControlConnection", "diScActivationKey",
                             "diScActivationFootControl", "diScActivationMainMotor"})
    {
        EXPECT_NE(IOPI::IDigitalInput::castFrom(point(name)), nullptr) << name;
    }
    // The pedal on the scale of the foot control's bands.
    auto* pedal = IOPI::IAnalogInput::castFrom(point("aiFootControl"));
    ASSERT_NE(pedal, nullptr);
    EXPECT_EQ(pedal->getRangeMax(), 185u);
    // The lookup answers null for a name without a point: the file is expected not to bring this
    // one.
    EXPECT_EQ(point("diActualSpeed"), nullptr);
    EXPECT_NE(IOPI::IIicDevice::castFrom(point("LowerThreadObserver")), nullptr);

    // Standing: no period; the current reads a few hundred mA as the current observer converts it.
    int period = -1;
    // period starts at -1, so the 0 expected next can only come from the read.
    ASSERT_TRUE(IOPI::IDigitalInput::castFrom(point("diUmsSpeed"))->read(period));
    EXPECT_EQ(period, 0);
    int raw = 0;
    ASSERT_TRUE(IOPI::IAnalogInput::castFrom(point("aiMainMotorCurrent"))->read(raw, 1));
    // Scales the raw value, with 4095 as full scale, to 3300 mV in integer arithmetic.
    const int mv = raw * 3300 / 4095;
    // The line falls, so a higher voltage means less current. The bounds below admit 2217 mV (498
    // mA) to 2296 mV (202 mA), which is a raw value from 2752 to 2850.
    const int ma = -3746 * mv / 1000 + 8802;
    EXPECT_GT(ma, 200);
    EXPECT_LT(ma, 500);

    // 700 rpm forward: the drive writes ((700 - 100) x 525 + 55000) / 10 = 37000. The motor
    // turns once its safety circuit is armed.
    ASSERT_TRUE(motor->write(37000));
    ASSERT_TRUE(IOPI::IDigitalInput::castFrom(point("diUmsSpeed"))->read(period));
    EXPECT_EQ(period, 0);
    playSafetyCircuit(true);
    ASSERT_TRUE(IOPI::IDigitalInput::castFrom(point("diUmsSpeed"))->read(period));
    // The period is inversely proportional to the speed, and the integer division cuts 306.5 to
    // 306.
    EXPECT_EQ(period, 214566 / 700);
    MSGI::startMessaging();
    announce();
    // Two steps are needed for one step of movement, because the rotor's first tick only starts
    // its clock.
    OXF::stepTicks(2);
    int at = -1;
    ASSERT_TRUE(position->getPosition(at));
    // One turning tick of 700 / 60 x 0.01 revolutions: 0.1167 of 144 positions.
    EXPECT_EQ(at, 16);
    // The brake stops the model.
    ASSERT_TRUE(IOPI::IDigitalOutput::castFrom(point("doMainMotorBrake"))->write(1));
    // No tick is stepped between the write and this read, so the brake has to act on the period at
    // once, although the motor output still holds 37000.
    ASSERT_TRUE(IOPI::IDigitalInput::castFrom(point("diUmsSpeed"))->read(period));
    EXPECT_EQ(period, 0);
}

TEST_F(PFEPlatformEmulatorTest, TheListenerAnnouncesInItsInitialisePhaseAndHoldsNoActivations)
{
    writeFiles(rotorFile(true));
    ASSERT_TRUE(PFE::CPlatformEmulatorMGR::createInstance());
    PFE::CListenerMGR listener;
    listener.doCreateSubSystem();
    EXPECT_TRUE(listener.doReadConfiguration());
    EXPECT_TRUE(listener.getScriptActivator()->getActivations().empty());
    EXPECT_STREQ(listener.getName(), "PFE");
    EXPECT_EQ(listener.getPriority(), 13u);
    // This test never calls announce() itself. The ticking checked at the end can therefore only
    // come from the announcement that doInitialize sends, which waits until messaging starts.
    m_listener->run([&] { listener.doInitialize(nullptr); });
    MSGI::startMessaging();
    OXF::waitAllIdle();
    EXPECT_TRUE(PFE::CPlatformEmulatorMGR::getInstance()->getEmulator().isTicking());
}

// A script activation on a point the test drives runs its script once per change to Value.
TEST_F(PFEPlatformEmulatorTest, AScriptActivationRunsItsScriptOncePerChangeToItsValue)
{
    // The point diKey follows the test input "Key", which starts at 1, the very value the
    // activation waits for.
    writeFiles(
        file({input("Key", "1"), PFETest::node("In", "DigitalInputPoint",
                                               {attribute("PointId", "String", "diKey"),
                                                attribute("Description", "String", "key"),
                                                attribute("RangeMin", "UnsignedInteger", "0"),
                                                attribute("RangeMax", "UnsignedInteger", "1")},
                                               {reference("Value", "Key")})}));
    ASSERT_TRUE(PFE::CPlatformEmulatorMGR::createInstance());
    MSGI::startMessaging();
    std::unique_ptr<PFE::CScriptActivator::CScriptActivation> activation;
    // The activation is created, started, stopped and destroyed on the listener thread, the same
    // thread on which the input is changed.
    m_listener->run([&] {
        activation = std::make_unique<PFE::CScriptActivator::CScriptActivation>();
        activation->configure("diKey", 1, "missing.xml");
        activation->startObserving();
    });
    OXF::waitAllIdle();
    auto set = [&](double value) {
        // The cast to a reference throws if "Key" is not a test input, so a wrong node cannot be
        // set silently. The 200 ms of virtual time that follow give the activation time to notice
        // the change.
        m_listener->run([&] { dynamic_cast<CTestInput&>(node("Key")).set(value); });
        OXF::stepMs(200);
    };
    // Already at Value when observing starts: nothing until it leaves and comes back.
    OXF::stepMs(400);
    EXPECT_EQ(activation->getRuns(), 0);
    set(0);
    set(1);
    // Going to 0 runs nothing, and the return to 1 counts once.
    EXPECT_EQ(activation->getRuns(), 1);
    OXF::stepMs(600);
    // Holding the value for another 600 ms adds no run: the change counts, not the level.
    EXPECT_EQ(activation->getRuns(), 1);
    set(0);
    set(1);
    EXPECT_EQ(activation->getRuns(), 2);
    m_listener->run([&] { activation->stopObserving(); });
    OXF::waitAllIdle();
    set(0);
    set(1);
    // The same 0 and 1 sequence that added a run before adds none after stopObserving.
    EXPECT_EQ(activation->getRuns(), 2);
    m_listener->run([&] { activation.reset(); });
}

} // namespace

namespace
{

// Records only the entries into the window and drops the exits. entries and ticks grow together,
// so the same index gives the direction and the time of one entry.
class CNeedleTopLog : public UMS::CWindowCB
{
public:
    void onWindow(const std::string&, bool inWindow, long direction, unsigned long, void*) override
    {
        if (inWindow)
        {
            entries.push_back(direction);
            ticks.push_back(OXF::getTicks());
        }
    }
    std::vector<long> entries;
    std::vector<uint64_t> ticks;
};

// Keeps every reported speed in order of arrival, so the number of measurements can be checked as
// well as their values.
class CMeasuredSpeeds : public UMS::ISpeedMeasureCB
{
public:
    void onSpeedMeasured(unsigned long rpm) override { speeds.push_back(rpm); }
    std::vector<unsigned long> speeds;
};

// The shaft on the machine's own file, the window encoder and the speed measuring of the main
// shaft, all in virtual time: forward and, with the direction output low, backward.
TEST_F(PFEPlatformEmulatorTest, TheTurningShaftEntersTheNeedleTopWindowEveryTurn)
{
    writeMachineFiles();
    ASSERT_TRUE(PFE::CPlatformEmulatorMGR::createInstance())
        << PFE::CPlatformEmulatorMGR::getStartupError();

    MSGITest::CTestThread ums("UMS", 13);
    UMS::CSpeedSensorKR sensor(ums.get());
    std::string error;
    ASSERT_TRUE(sensor.initialize(error)) << error;
    auto manager = std::make_unique<UMS::CWindowEncoderManager>(ums.get());
    // The same 144 positions per turn in which the machine position counts.
    manager->setEncoderSize(144);
    manager->addWindow("USC_NeedleStopTop", std::make_unique<UMS::CWindow2Encoder>(140, 4));
    manager->addWindow("MMP_SpeedMeasuring", std::make_unique<UMS::CWindow2Encoder>(0, 71));
    bool initialised = false;
    // The result leaves the lambda through captured variables and is asserted outside, because an
    // ASSERT inside would only return from the lambda.
    ums.run([&] { initialised = manager->initialize(error); });
    ASSERT_TRUE(initialised) << error;
    CNeedleTopLog log;
    log.setManager(manager.get());
    ums.run([&] { log.registerWindow("USC_NeedleStopTop", true, false); });
    OXF::waitAllIdle();
    // The manager has to be synchronized while the shaft still stands, before messaging starts.
    EXPECT_TRUE(manager->isSynchronized());
    CMeasuredSpeeds measured;
    std::unique_ptr<UMS::CSpeedMeasuring> measuring;

    // 300 rpm by the factory calibration: a turn every 200 ms, with the motor's safety circuit
    // armed.
    playSafetyCircuit(true);
    ASSERT_TRUE(IOPI::IAnalogOutput::castFrom(point("aoMainMotor"))->write(16000));
    // 16000 follows from the drive's formula: ((300 - 100) x 525 + 55000) / 10.
    EXPECT_EQ(sensor.getSpeed(), 300);
    MSGI::startMessaging();
    announce();
    OXF::stepTicks(1); // the rotor's first tick only starts its clock
    // Created only after the rotor's clock has started, so that the first measurement does not
    // include the tick without movement.
    ums.run([&] { measuring = std::make_unique<UMS::CSpeedMeasuring>(500, &measured, ums.get()); });
    OXF::stepTicks(100);
    OXF::waitAllIdle();
    // An empty job on the UMS thread works as a barrier: once run() returns, the work queued there
    // earlier is done and the logs can be read.
    ums.run([] {});
    // 100 ticks of 10 ms are one second, or five turns of 200 ms. One more or less is allowed,
    // depending on where the shaft stands at the start and the end.
    EXPECT_GE(log.entries.size(), 4u);
    EXPECT_LE(log.entries.size(), 6u);
    // Direction 1 stands for a forward entry, and every entry must have it.
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), 1L),
              static_cast<long>(log.entries.size()));
    for (size_t i = 1; i < log.ticks.size(); ++i)
    {
        // A turn of 200 ms is 20 ticks. The shaft moves 7.2 positions per tick, so an entry can be
        // seen up to a tick early or late.
        EXPECT_NEAR(static_cast<double>(log.ticks[i] - log.ticks[i - 1]), 20.0, 1.0) << i;
    }
    // Within one emulator tick and the position's rounding (8 positions in 800 ms, 4.2 rpm):
    // the rotor and the measuring run on their own threads in the same tick.
    ASSERT_EQ(measured.speeds.size(), 1u);
    EXPECT_NEAR(static_cast<double>(measured.speeds[0]), 300.0, 5.0);

    // Direction output low: the shaft turns backward at the same speed.
    int direction = -1;
    ASSERT_TRUE(IOPI::IDigitalOutput::castFrom(point("doMainMotorDirection"))->write(0));
    ASSERT_TRUE(IOPI::IDigitalInput::castFrom(point("diUmsAbDirection"))->read(direction));
    EXPECT_EQ(direction, 0);
    // Cleared so that the counts below cover only the backward turning. measured.speeds is kept
    // and goes on counting from the forward phase.
    log.entries.clear();
    log.ticks.clear();
    int before = -1;
    ASSERT_TRUE(IOPI::IMachinePosition::castFrom(point("IO_MachinePosition"))->getPosition(before));
    OXF::stepTicks(160);
    OXF::waitAllIdle();
    ums.run([] {});
    int after = -1;
    ASSERT_TRUE(IOPI::IMachinePosition::castFrom(point("IO_MachinePosition"))->getPosition(after));
    EXPECT_NE(before, after);
    // 160 ticks are 1.6 s, or eight turns. Seven are enough, since the reversal may cost one
    // entry.
    EXPECT_GE(log.entries.size(), 7u);
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), -1L),
              static_cast<long>(log.entries.size()));
    // The measurement across the reversal turns no distance; the next one is 300 again.
    ASSERT_GE(measured.speeds.size(), 3u);
    // The list still holds the forward measurement, so three entries mean that one, the one across
    // the reversal and at least one taken wholly backward. The speed is unsigned, so backward
    // turning also reads as 300.
    EXPECT_NEAR(static_cast<double>(measured.speeds.back()), 300.0, 5.0);
    // Taken down on the UMS thread, users first: the measuring stops, and the log is unregistered
    // while the manager it points to still exists. Only then is the manager destroyed.
    ums.run([&] {
        measuring.reset();
        log.registerWindow("USC_NeedleStopTop", false, false);
        manager.reset();
    });
}

} // namespace
