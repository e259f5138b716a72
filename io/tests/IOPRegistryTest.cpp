// The I/O point registry: exact-name lookup, unique names, unregistration, the iteration that
// passes legacy entries over, the typed lookups through the legacy name table and its group
// limits, the fixed-name lookups, and the one installed instance.
#include "IOPIFakePoints.h"

#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IIOPointMGR.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace IOPITest;

// Every test gets a new fixture object and so starts with an empty registry. Death statements run
// in a child process, which leaves the parent's registry as it was.
class IOPRegistryTest : public ::testing::Test
{
protected:
    // Runs before the first fixture object, and so before the first registry, is built. The check
    // keeps a service manager that another suite in the same process has installed.
    static void SetUpTestSuite()
    {
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    }
    // In the threadsafe style the child runs the test from its beginning up to the death
    // statement, so the code ahead of an EXPECT_DEATH runs again there. googletest restores its
    // flags after a test, so this has to be set for each one.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // An empty string marks the end of the walk. Each name is copied, because the next call
    // overwrites the string that the registry returns by reference.
    std::vector<std::string> allNames()
    {
        std::vector<std::string> names;
        for (std::string name = registry.getFirstIOPointName(); !name.empty();
             name = registry.getNextIOPointName())
            names.push_back(name);
        return names;
    }

    // Members are destroyed in reverse order, so the points below go before the registry, which
    // may still hold their addresses. A registry destructor that used its points would reach
    // destroyed objects.
    IOP::CIOPointMGR registry;
    CFakeDigitalInput input;
    CFakeAnalogInput analog;
    CFakeStepper stepper;
};

TEST_F(IOPRegistryTest, LookupIsByExactNameAndUnknownNamesAreNoError)
{
    registry.registerIOPoint("diFootControlConnected", &input);

    EXPECT_EQ(registry.getIOPoint("diFootControlConnected"), &input);
    EXPECT_TRUE(registry.hasIOPoint("diFootControlConnected"));
    EXPECT_EQ(registry.getIOPoint("DIFootControlConnected"), nullptr);
    EXPECT_EQ(registry.getIOPoint("diFootControl"), nullptr);
    EXPECT_FALSE(registry.hasIOPoint("diFootControlConnected "));
    EXPECT_FALSE(registry.unregisterIOPoint("diNothing"));
    // The failed lookups and the failed unregistration have left the entry in place.
    EXPECT_EQ(registry.getIOPoint("diFootControlConnected"), &input);
}

TEST_F(IOPRegistryTest, NameIsFreeAgainAfterUnregistration)
{
    registry.registerIOPoint("A", &input);
    EXPECT_TRUE(registry.unregisterIOPoint("A"));
    EXPECT_FALSE(registry.hasIOPoint("A"));
    registry.registerIOPoint("A", &analog);
    EXPECT_EQ(registry.getIOPoint("A"), &analog);
    EXPECT_EQ(input.deactivations.load(), 0) << "the registry never touches a point";
}

TEST_F(IOPRegistryTest, SecondRegistrationOfANameEndsTheProcess)
{
    registry.registerIOPoint("A", &input);
    EXPECT_DEATH(registry.registerIOPoint("A", &analog), "registered twice");
    // The third argument marks the entry as legacy. Legacy and ordinary entries share one set of
    // names, so the flag makes no room for a second "A".
    EXPECT_DEATH(registry.registerIOPoint("A", &analog, true), "registered twice");
}

TEST_F(IOPRegistryTest, IterationPassesLegacyEntriesOverInByteOrder)
{
    EXPECT_EQ(registry.getFirstIOPointName(), "");

    registry.registerIOPoint("c", &input, true);
    EXPECT_EQ(registry.getFirstIOPointName(), "") << "only legacy entries";

    registry.registerIOPoint("a", &input, true);
    registry.registerIOPoint("b", &analog);
    // In order, the entries are a, b, c. The first call passes over a; the next passes over c and
    // reaches the end, and a further call stays there instead of starting again.
    EXPECT_EQ(registry.getFirstIOPointName(), "b");
    EXPECT_EQ(registry.getNextIOPointName(), "");
    EXPECT_EQ(registry.getNextIOPointName(), "");
    EXPECT_TRUE(registry.hasIOPoint("a")) << "legacy entries are found by name";

    registry.registerIOPoint("B", &stepper);
    registry.registerIOPoint("_x", &stepper);
    registry.registerIOPoint("\xc3\xa4", &stepper);
    // The first bytes are 0x42, 0x5F, 0x62 and 0xC3, compared as unsigned values; a signed
    // comparison would put the last name first. Three of the names share one stepper, since only
    // names have to be unique.
    EXPECT_EQ(allNames(), (std::vector<std::string>{"B", "_x", "b", "\xc3\xa4"}));
}

TEST_F(IOPRegistryTest, IterationResultIsOneSharedString)
{
    registry.registerIOPoint("first", &input);
    registry.registerIOPoint("second", &analog);
    // Bound as a reference, since a copy would hide that the next call rewrites this text. A
    // caller that needs a name for longer must copy it.
    const std::string& first = registry.getFirstIOPointName();
    EXPECT_EQ(first, "first");
    const std::string& second = registry.getNextIOPointName();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, "second");
}

TEST_F(IOPRegistryTest, LegacyNameTableIsKeptExactly)
{
    EXPECT_EQ(IOP::CIOPointMGR::getLegacyNameCount(), 96);
    struct CName
    {
        IOP::CIOPointMGR::EGroup group;
        int value;
        const char* name;
    };
    // The strings are lookup keys and follow no single rule: eAO_MainMotorSpeed is its own name
    // here, while the next test finds eAO_BobbinWinder under "aoBobbinWinder". A changed spelling
    // would no longer find points registered under the present one.
    const CName names[] = {
        {IOP::CIOPointMGR::eAnalogInputs, IOPI::eAI_FootControl, "aiFootControl"},
        {IOP::CIOPointMGR::eAnalogInputs, IOPI::eAI_TouchY, "aiTouchY"},
        {IOP::CIOPointMGR::eAnalogOutputs, IOPI::eAO_MainMotorSpeed, "eAO_MainMotorSpeed"},
        {IOP::CIOPointMGR::eAnalogOutputs, IOPI::eAO_LengthMeasurementSystemChannelB,
         "eAO_LengthMeasurementSystemChannelB"},
        {IOP::CIOPointMGR::eAsyncSerialInputOutputs, IOPI::eASIO_EmbroideryModule,
         "eASIO_EmbroideryModule"},
        {IOP::CIOPointMGR::eDigitalInputs, IOPI::eDI_AbsoluteMaschinePosition,
         "eDI_AbsoluteMaschinePosition"},
        {IOP::CIOPointMGR::eDigitalInputs, IOPI::eDI_StartStopBotton, "eDI_StartStopBotton"},
        {IOP::CIOPointMGR::eDigitalInputs, IOPI::eDI_LowerSwivelSensor, "eDI_LowerSwivelSensor"},
        {IOP::CIOPointMGR::eDigitalOutputs, IOPI::eDO_FfyStepper, "eDO_FfyStepper"},
        {IOP::CIOPointMGR::eDigitalOutputs, IOPI::eDO_EFControlFEPosition,
         "eDO_EFControlFEPosition"},
        {IOP::CIOPointMGR::eHardwareTimers, IOPI::eHT_NpxStepper, "eHT_NpxStepper"},
        {IOP::CIOPointMGR::eSteppers, IOPI::eST_FabricFeedY, "eST_FabricFeedY"},
        {IOP::CIOPointMGR::eSteppers, IOPI::eST_ThreadTension, "eST_ThreadTension"},
        {IOP::CIOPointMGR::eUartDevices, IOPI::eUART_Embroidery, "eUART_Embroidery"},
        {IOP::CIOPointMGR::eUartDevices, IOPI::eUART_HID, "eUART_HID"},
    };
    for (const CName& n : names)
        EXPECT_STREQ(IOP::CIOPointMGR::getLegacyName(n.group, n.value), n.name);
    EXPECT_EQ(IOP::CIOPointMGR::getLegacyGroupSize(IOP::CIOPointMGR::eSteppers), 6);
}

// Each typed lookup finds a point of its kind under its group's name, and null for a point of
// another kind under that name.
TEST_F(IOPRegistryTest, TypedLookupsConvertThePointOfTheirName)
{
    CFakeDigitalOutput output;
    CFakeAnalogOutput analogOutput;
    CFakeAsyncSerialInputOutput serial;
    CFakeHardwareTimer timer;
    CFakeUartDevice uart;
    CFakeIicDevice iic;
    CFakeMachinePosition position;
    CFakeSpeedMeasuring speed;
    CFakeTouch touch;
    CFakeWatchDog watchDog;
    CFakeGraphicScreen screen;

    struct CLookup
    {
        const char* name;
        IOPI::IIOPoint* point;
        // The lookups return pointers to different interfaces; void* gives them one type, so a
        // single loop can check them all.
        std::function<void*()> lookUp;
    };
    IOP::CIOPointMGR& r = registry;
    const CLookup lookups[] = {
        {"aiTemperature", &analog, [&] { return r.getAnalogInput(IOPI::eAI_Temperature); }},
        {"aoBobbinWinder", &analogOutput,
         [&] { return r.getAnalogOutput(IOPI::eAO_BobbinWinder); }},
        {"eASIO_Monitor", &serial,
         [&] { return r.getAsyncSerialInputOutput(IOPI::eASIO_Monitor); }},
        {"eDI_StartStopBotton", &input,
         [&] { return r.getDigitalInput(IOPI::eDI_StartStopBotton); }},
        {"eDO_EFControlFEPosition", &output,
         [&] { return r.getDigitalOutput(IOPI::eDO_EFControlFEPosition); }},
        {"eST_ThreadTension", &stepper,
         [&] { return r.getExtendedStepper(IOPI::eST_ThreadTension); }},
        {"eHT_FfyStepper", &timer, [&] { return r.getHardwareTimer(IOPI::eHT_FfyStepper); }},
        {"eST_NeedlePositionX", &stepper, [&] { return r.getStepper(IOPI::eST_NeedlePositionX); }},
        {"eUART_Embroidery", &uart, [&] { return r.getUartDevice(IOPI::eUART_Embroidery); }},
        {"IO_IicDevice", &iic, [&] { return r.getIicDevice(); }},
        {"IO_MachinePosition", &position, [&] { return r.getMachinePosition(); }},
        {"IO_SpeedMeasuring", &speed, [&] { return r.getSpeedMeasuring(); }},
        {"IO_Touch", &touch, [&] { return r.getTouch(); }},
        {"IO_WatchDog", &watchDog, [&] { return r.getWatchDog(); }},
        {"IO_GraphicScreen", &screen, [&] { return r.getGraphicScreen(); }},
    };
    for (const CLookup& lookup : lookups)
    {
        EXPECT_EQ(lookup.lookUp(), nullptr) << lookup.name << " before registration";
        registry.registerIOPoint(lookup.name, lookup.point);
        // The dynamic_cast yields the start of the whole object, while the lookup's pointer
        // becomes void* unadjusted. The two are equal only if the looked-up interface begins at
        // the object's start, so a fake with another base ahead of it would fail here even with a
        // correct lookup.
        EXPECT_EQ(lookup.lookUp(), dynamic_cast<void*>(lookup.point)) << lookup.name;
        // The name must be free before the next registration, or that would end the process.
        registry.unregisterIOPoint(lookup.name);
        // Something of another kind under the name: the analog output fits no lookup but its own.
        IOPI::IIOPoint* other =
            lookup.point == &analogOutput ? static_cast<IOPI::IIOPoint*>(&analog) : &analogOutput;
        registry.registerIOPoint(lookup.name, other);
        EXPECT_EQ(lookup.lookUp(), nullptr) << lookup.name << " of another kind";
        registry.unregisterIOPoint(lookup.name);
    }
}

TEST_F(IOPRegistryTest, EnumeratorOutsideItsGroupEndsTheProcess)
{
    // 27 and 39 are the last values accepted for these two groups. With nothing registered they
    // give null, so a valid enumerator without a point is no error, whereas 28 and 40 end the
    // process.
    EXPECT_EQ(registry.getDigitalOutput(static_cast<IOPI::EDigitalOutput>(27)), nullptr);
    EXPECT_EQ(registry.getDigitalInput(static_cast<IOPI::EDigitalInput>(39)), nullptr);
    EXPECT_DEATH(registry.getDigitalOutput(static_cast<IOPI::EDigitalOutput>(28)),
                 "outside its group");
    EXPECT_DEATH(registry.getDigitalInput(static_cast<IOPI::EDigitalInput>(40)),
                 "outside its group");
    EXPECT_DEATH(registry.getAnalogInput(static_cast<IOPI::EAnalogInput>(-1)), "outside its group");
    // The stepper group's further names are not reachable by enumerator.
    EXPECT_DEATH(registry.getStepper(static_cast<IOPI::EStepper>(3)), "outside its group");
}

TEST_F(IOPRegistryTest, OneRegistryIsInstalled)
{
    // An assertion that stops the test, because installing a registry beside an existing one would
    // end the process.
    ASSERT_EQ(IOPI::IIOPointMGR::getInstance(), nullptr);
    EXPECT_DEATH(IOPI::IIOPointMGR::deleteInstance(), "no I/O point registry");
    EXPECT_DEATH(IOPI::IIOPointMGR::setInstance(nullptr), "null I/O point registry");

    auto* installed = new IOP::CIOPointMGR();
    IOPI::IIOPointMGR::setInstance(installed);
    EXPECT_EQ(IOPI::IIOPointMGR::getInstance(), installed);
    EXPECT_DEATH(IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR()),
                 "second I/O point registry");
    // Leaves the process without an instance, the state this test expects at its start.
    IOPI::IIOPointMGR::deleteInstance();
    EXPECT_EQ(IOPI::IIOPointMGR::getInstance(), nullptr);
}

} // namespace
