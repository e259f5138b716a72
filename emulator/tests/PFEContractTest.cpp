// The I/O point contract run over the emulator's own points: a digital and an analog input, a
// stepper and the machine position, loaded from a small expression file as the machine's are,
// with the graph on the emulator's thread and the shaft moved through the input that drives it.
#include "PFETestSupport.h"
#include "io/tests/IOPIContract.h"

#include "io/IOPI/IIOPointMGR.h"

namespace PFEContract
{

using namespace PFETest;

// The emulator's set-up of the other emulator tests, run outside their fixture.
class CEmulator : public CEmulatorFixture
{
public:
    void TestBody() override {}
    void start()
    {
        SetUp();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    }
    void stop()
    {
        TearDown();
        IOPI::IIOPointMGR::deleteInstance();
    }
    using CEmulatorFixture::as;
    using CEmulatorFixture::errorText;
    using CEmulatorFixture::load;
};

std::string numericPoint(const std::string& key, const std::string& type,
                         const std::string& pointId, const std::string& rangeMax,
                         const std::string& source)
{
    return node(key, type,
                {attribute("PointId", "String", pointId),
                 attribute("Description", "String", pointId),
                 attribute("RangeMin", "UnsignedInteger", "0"),
                 attribute("RangeMax", "UnsignedInteger", rangeMax)},
                {reference("Value", source)});
}

// An emulated point always names its range (a missing one is a fault of the file); the digital
// input names 0..1, as every digital input of the machine's own file does. The encoder has 144
// positions and starts at 0. No speed sensor or channel: the emulator has none.
class CEmulatorPointFactory : public IOPITest::IPointFactory
{
public:
    CEmulatorPointFactory()
    {
        m_emulator.start();
        const bool loaded = m_emulator.load(file(
            {input("In", "1"), input("Shaft", "0"),
             numericPoint("D", "DigitalInputPoint", "diContract", "1", "In"),
             numericPoint("A", "AnalogInputPoint", "aiContract", "1023", "In"),
             node("S", "StepperOutputPoint",
                  {attribute("PointId", "String", "stContract"),
                   attribute("Description", "String", "motor"),
                   attribute("RangeMin", "UnsignedInteger", "0"),
                   attribute("RangeMax", "UnsignedInteger", "65535"),
                   attribute("SynchStep", "UnsignedInteger", "0"),
                   attribute("Reduction", "Float", "1"), attribute("InitialValue", "Float", "0"),
                   attribute("MinValue", "Float", "-100"), attribute("MaxValue", "Float", "100")}),
             node("P", "MachinePositionInputPoint",
                  {attribute("Description", "String", "shaft"),
                   attribute("RangeMin", "UnsignedInteger", "0"),
                   attribute("RangeMax", "UnsignedInteger", "143")},
                  {reference("Value", "Shaft")})}));
        EXPECT_TRUE(loaded) << m_emulator.errorText();
    }
    ~CEmulatorPointFactory() override { m_emulator.stop(); }

    IOPI::IIOPoint* makeDigitalInput() override { return point("diContract"); }
    IOPI::IIOPoint* makeAnalogInput() override { return point("aiContract"); }
    IOPI::IIOPoint* makeExtendedStepper() override { return point("stContract"); }
    IOPI::IIOPoint* makeSpeedMeasuring(IOPI::ISpeedMeasuring*) override { return nullptr; }
    IOPI::IIOPoint* makeMachinePosition() override { return point("IO_MachinePosition"); }
    // The walk and its reports run inside the propagation the set starts.
    void moveMachinePosition(IOPI::IIOPoint*, int32_t position) override
    {
        m_emulator.as<CTestInput>("Shaft").set(position);
    }
    IOPI::IIOPoint* makeConnectedChannel(IOPI::ICommunicationChannelCB*) override
    {
        return nullptr;
    }

private:
    static IOPI::IIOPoint* point(const std::string& name)
    {
        return IOPI::IIOPointMGR::getInstance()->getIOPoint(name);
    }

    CEmulator m_emulator;
};

std::unique_ptr<IOPITest::IPointFactory> makeEmulatorPoints()
{
    return std::make_unique<CEmulatorPointFactory>();
}

using IOPITest::IOPIContract;
INSTANTIATE_TEST_SUITE_P(Emulator, IOPIContract, ::testing::Values(&makeEmulatorPoints));
// The speed sensor's and the channel's part of the contract: the emulator has neither.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(IOPIDeviceContract);

} // namespace PFEContract
