// The operators with a history: clutch, derivation, D flip-flop, monoflop and rotor, value for
// value, with emulator ticks sent on the emulator's thread and the monoflop on a stepped clock.
#include "PFETestSupport.h"

#include "emulator/PFE/CMsgPFETick.h"
#include "emulator/PFEI/CMsgPFESaveItemValues.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <atomic>
#include <cmath>

namespace
{

using namespace PFETest;

// Written by the test's thread in tick() and read by whichever thread asks for a time stamp, hence
// atomic. No test sets it back, so a test starts at the time the one before it ended; the
// expectations therefore rest on numbers of ticks, not on absolute times.
std::atomic<int64_t> s_nowNs{0};

// The host's services with time stamps from the test's clock.
class CSteppedClock : public OSSI::IOSServiceMGR
{
public:
    // Only the source of time stamps is replaced. Differences, free lists and counters stay with
    // the Win32 services, so the emulator works out its time spans with the real code on stepped
    // stamps.
    CSteppedClock()
        : IOSServiceMGR(CServices{
              &CSteppedClock::now, &OSSWin32::COSServiceMGR::getTimeStampDifference,
              &OSSWin32::COSServiceMGR::subtractTimes, &OSSWin32::COSServiceMGR::getTime,
              &OSSWin32::COSServiceMGR::freeListPush, &OSSWin32::COSServiceMGR::freeListPop,
              &OSSWin32::COSServiceMGR::interlockedIncrement32,
              &OSSWin32::COSServiceMGR::interlockedDecrement32,
              &OSSWin32::COSServiceMGR::interlockedIncrement,
              &OSSWin32::COSServiceMGR::interlockedDecrement})
    {
    }
    const char* getName() const override { return "stepped clock"; }
    void getOsVersionText(std::string& out) override { out = "test"; }
    void registerThreadName(uint32_t, const char*) override {}

private:
    // Time stands still between ticks: two calls without a tick() between them give the same
    // stamp.
    static void now(OSSI::TimeStamp& out) { out = s_nowNs.load(); }
};

// Fixture for graphs whose values depend on time: inputs are changed with set(), time passes only
// in tick(), and value() reads the result.
class PFEStatefulOperatorTest : public CEmulatorFixture
{
protected:
    void SetUp() override
    {
        // The clock goes in before the base fixture is set up, so that whatever the fixture
        // creates finds the stepped clock. An instance already in place is deleted first.
        OSSI::IOSServiceMGR::deleteInstance();
        OSSI::IOSServiceMGR::setInstance(new CSteppedClock());
        CEmulatorFixture::SetUp();
        // The tick sender is made on the emulator's thread, where it is also used and destroyed.
        m_thread->run(
            [this] { m_ticker = std::make_unique<PFE::CMsgPFETick::CMsgPFETickSender>(); });
    }

    void TearDown() override
    {
        // Reverse order of SetUp(): the sender goes while its thread can still run something, then
        // the emulator, and the clock last, since the emulator was set up with it in place.
        m_thread->run([this] { m_ticker.reset(); });
        CEmulatorFixture::TearDown();
        OSSI::IOSServiceMGR::deleteInstance();
    }

    // Ticks on the emulator's thread, each after the clock moved 10 ms.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            // The clock moves before the tick is sent, so the first tick after a set() sees 10 ms
            // gone by and the n-th sees n x 10 ms.
            s_nowNs += 10000000;
            m_thread->run([this] { m_ticker->send(); });
        }
        // Waits until the ticks have been worked off, so that a value() read after tick() sees
        // their result.
        OXF::waitAllIdle();
    }

    void set(const std::string& name, double value)
    {
        // The lambda holds references to the parameters, so set() relies on run() coming back only
        // after the lambda is done. The new value has then gone through the graph, and value() can
        // follow directly.
        m_thread->run([&] { as<CTestInput>(name).set(value); });
    }

    // Reads on the test's own thread, so call it only after set() or tick() has returned.
    double value(const std::string& name) { return at(name).getCachedValue(); }

    std::unique_ptr<PFE::CMsgPFETick::CMsgPFETickSender> m_ticker;
};

// Both limits given as "0" mean no limits: the first graph below is made that way and still
// reaches 0.5.
std::string clutch(const std::string& initial, const std::string& min, const std::string& max)
{
    return node("Clutch", "Clutch",
                {attribute("InitialValue", "Float", initial), attribute("MinValue", "Float", min),
                 attribute("MaxValue", "Float", max)},
                {reference("InputDeclutch", "Declutch"), reference("InputValue", "In")});
}

TEST_F(PFEStatefulOperatorTest, AClutchFollowsTheShaftOnlyWhileEngaged)
{
    ASSERT_TRUE(load(file({input("Declutch", "0"), input("In", "0.9"), clutch("0.25", "0", "0")})))
        << errorText();
    // The shaft stands at 0.9 when the graph is loaded. That first reading is the reference for
    // later movement and is not added to the initial value.
    EXPECT_DOUBLE_EQ(value("Clutch"), 0.25);
    set("In", 0.95);
    EXPECT_DOUBLE_EQ(value("Clutch"), 0.30);
    set("In", 0.05);
    // From 0.95 to 0.05 is taken the short way over the wrap, as +0.1 and not as -0.9: 0.30 + 0.1
    // = 0.40.
    EXPECT_NEAR(value("Clutch"), 0.40, 1e-12);
    // Declutched, the movement is lost; engaged again, only what follows counts.
    set("Declutch", 1);
    set("In", 0.35);
    set("Declutch", 0);
    EXPECT_NEAR(value("Clutch"), 0.40, 1e-12);
    set("In", 0.45);
    // The reference went along while declutched: 0.35 to 0.45 adds 0.1. Measured from 0.05, the
    // last engaged reading, it would have added 0.4.
    EXPECT_NEAR(value("Clutch"), 0.50, 1e-12);
    // Exactly half a turn either way adds half a turn; the sum wraps once into [0, 1).
    set("In", 0.95);
    // 0.50 + 0.5 = 1.0, which is outside [0, 1) and becomes 0.
    EXPECT_NEAR(value("Clutch"), 0.0, 1e-12);
    set("In", 0.45);
    EXPECT_NEAR(value("Clutch"), 0.5, 1e-12);
    set("In", 0.20);
    EXPECT_NEAR(value("Clutch"), 0.25, 1e-12);
    set("In", 0.0);
    set("Declutch", 1);
    // The graph is dropped on the emulator's thread before a second one with the same node names
    // is loaded.
    m_thread->run([this] { m_namespace.reset(); });

    ASSERT_TRUE(
        load(file({input("Declutch", "0"), input("In", "0"), clutch("0.25", "0.2", "0.3")})))
        << errorText();
    // The shaft climbs by 0.3 and then goes back by 0.5 in all, through the wrap at 0. Both ways
    // are longer than the 0.1 between the limits, so both limits are met: the first step alone
    // would give 0.25 + 0.1 = 0.35.
    for (double in : {0.1, 0.2, 0.3, 0.1, 0.0, 0.9, 0.8})
    {
        set("In", in);
        EXPECT_GE(value("Clutch"), 0.2) << in;
        EXPECT_LE(value("Clutch"), 0.3) << in;
    }
}

TEST_F(PFEStatefulOperatorTest, ADerivationShowsEachChangeAndFallsBackAfterItsTimeOut)
{
    ASSERT_TRUE(load(file({input("In", "0.98"), input("Half", "0"),
                           node("D", "Derivation", {attribute("TimeOut", "Float", "0.05")},
                                {reference("Input", "In")}),
                           node("Slow", "Derivation", {attribute("TimeOut", "Float", "0.29")},
                                {reference("Input", "Half")})})))
        << errorText();
    // The value present at load is no change, so the output starts at 0 although the input is
    // 0.98.
    EXPECT_EQ(value("D"), 0.0);
    set("In", 0.02);
    // 0.98 to 0.02 is +0.04 over the wrap, not -0.96.
    EXPECT_NEAR(value("D"), 0.04, 1e-12);
    // The time-out of 0.05 s is five ticks: the change still shows after 40 ms and is gone at 50
    // ms.
    tick(4);
    EXPECT_NEAR(value("D"), 0.04, 1e-12);
    tick();
    EXPECT_EQ(value("D"), 0.0);

    set("Half", 0.5);
    EXPECT_EQ(value("Slow"), 0.5);
    set("Half", 0.0);
    // A change of exactly half a turn keeps its sign here, +0.5 on the way up and -0.5 on the way
    // down.
    EXPECT_EQ(value("Slow"), -0.5);
    // 0.29 s ends at the 28th tick, not the 29th. In doubles 0.29 x 100 lies just below 29, and
    // cut down to whole ticks that is 28. Rounding the time-out instead would break this
    // expectation.
    tick(27);
    EXPECT_EQ(value("Slow"), -0.5);
    tick();
    EXPECT_EQ(value("Slow"), 0.0);
}

TEST_F(PFEStatefulOperatorTest, ADFlipflopSetsResetsAndTakesDataOnARisingClock)
{
    ASSERT_TRUE(load(file(
        {input("Clock", "0"), input("Data", "0.7"), input("NotReset", "0"), input("NotSet", "0"),
         node("FF", "DFlipflop", {},
              {reference("InputClock", "Clock"), reference("InputData", "Data"),
               reference("InputNotReset", "NotReset"), reference("InputNotSet", "NotSet")})})))
        << errorText();
    // Set and reset are both active (low) here, and set wins.
    EXPECT_EQ(value("FF"), 1.0);
    set("NotSet", 1);
    EXPECT_EQ(value("FF"), 0.0);
    set("NotReset", 1);
    set("Clock", 2.0);
    // With set and reset released, the rising clock takes Data as it is: 0.7 is not rounded to 0
    // or 1, and a clock level of 2.0 counts as high.
    EXPECT_EQ(value("FF"), 0.7);
    set("Data", 0.2);
    set("Clock", 0.5);
    set("Clock", 1.0);
    // The clock went from 2.0 to 0.5 to 1.0 without returning to 0. That is no rising edge, so the
    // new Data of 0.2 is not taken.
    EXPECT_EQ(value("FF"), 0.7);
}

std::string monoflop(const std::string& time)
{
    return node("Mono", "Monoflop", {attribute("Time", "UnsignedInteger", time)},
                {reference("InputB", "B"), reference("InputNotA", "NotA"),
                 reference("InputNotReset", "NotReset")});
}

TEST_F(PFEStatefulOperatorTest, AMonoflopPulsesForItsTimeAndRetriggers)
{
    ASSERT_TRUE(
        load(file({input("B", "1"), input("NotA", "1"), input("NotReset", "1"), monoflop("1")})))
        << errorText();
    // B is high at load, but without an edge no pulse starts.
    EXPECT_EQ(value("Mono"), 0.0);
    set("NotA", 0);
    // A falling not-A while B is high starts the pulse at once, without a tick.
    EXPECT_EQ(value("Mono"), 1.0);
    // Time is in seconds, and the pulse ends only when more than that has passed: after 100 ticks,
    // exactly 1 s, it still stands, and the 101st ends it.
    tick(100);
    EXPECT_EQ(value("Mono"), 1.0);
    tick();
    EXPECT_EQ(value("Mono"), 0.0);

    // A second edge half a second into the pulse ends it a second after itself.
    set("NotA", 1);
    set("NotA", 0);
    tick(50);
    set("NotA", 1);
    set("NotA", 0);
    // 150 ticks after the first edge but only 100 after the second, so the output is still 1.
    // Without the retrigger it would have fallen during these ticks.
    tick(100);
    EXPECT_EQ(value("Mono"), 1.0);
    tick();
    EXPECT_EQ(value("Mono"), 0.0);

    // A rising B while not-A is low starts it; a reset holds it at 0.
    set("B", 0);
    set("B", 1);
    EXPECT_EQ(value("Mono"), 1.0);
    set("NotReset", 0);
    // The reset acts at once, in the middle of a pulse and without a tick.
    EXPECT_EQ(value("Mono"), 0.0);
    m_thread->run([this] { m_namespace.reset(); });

    ASSERT_TRUE(
        load(file({input("B", "0"), input("NotA", "0"), input("NotReset", "1"), monoflop("0")})))
        << errorText();
    set("B", 1);
    // A time of 0 still gives a pulse. It lasts until the next tick, when the 10 ms gone by exceed
    // 0.
    EXPECT_EQ(value("Mono"), 1.0);
    tick();
    EXPECT_EQ(value("Mono"), 0.0);
}

TEST_F(PFEStatefulOperatorTest, ARotorTurnsFromTheSecondTickAndKeepsItsSavedPosition)
{
    // Has to come before the load: the rotor named Saved then starts at the stored 0.6 instead of
    // its InitialValue of 0.1.
    saveInRegistry("Saved", 0.6);
    ASSERT_TRUE(load(file({input("Speed", "2"), input("Back", "-2"),
                           node("R", "Rotor", {attribute("InitialValue", "Float", "0.99")},
                                {reference("Input", "Speed")}),
                           node("L", "Rotor", {attribute("InitialValue", "Float", "0.01")},
                                {reference("Input", "Back")}),
                           node("Saved", "Rotor", {attribute("InitialValue", "Float", "0.1")},
                                {reference("Input", "Speed")})})))
        << errorText();
    EXPECT_EQ(value("Saved"), 0.6);
    // The first tick only gives the rotors a time to count from; nothing turns yet.
    tick();
    EXPECT_EQ(value("R"), 0.99);
    tick();
    // Speed is in turns per second: 2 x 0.01 s = 0.02 a tick, so 0.99 becomes 1.01 and wraps to
    // 0.01. The other rotor goes from 0.01 to -0.01 and wraps to 0.99.
    EXPECT_NEAR(value("R"), 0.01, 1e-12);
    EXPECT_NEAR(value("L"), 0.99, 1e-12);
    tick(3);
    EXPECT_NEAR(value("R"), 0.07, 1e-12);

    // The save request writes the current position.
    m_thread->run([] {
        PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesSender sender;
        sender.send();
    });
    // The key may be read only after the request has been worked off.
    OXF::waitAllIdle();
    WinRegistryKey key;
    // Each rotor has a key under its node's name, with the position stored as a raw double in
    // "Value".
    ASSERT_EQ(key.open("Software\\Quallex\\Tav\\PFE\\Expressions\\R"), WinRegistryResult::Ok);
    double saved = 0;
    uint32_t type = 0;
    uint32_t size = sizeof(saved);
    ASSERT_EQ(key.queryValue("Value", type, &saved, size), WinRegistryResult::Ok);
    EXPECT_NEAR(saved, 0.07, 1e-12);
}

// A pedal the machine software registers after the graph was set up, as the wireless foot
// control registers "aiWirelessFootControl".
class CLatePedal : public IOPI::IAnalogInput
{
public:
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    uint32_t getRangeMin() override { return 0; }
    uint32_t getRangeMax() override { return 185; }
    // Succeeds on every call, so a Pedal value of 0 below comes from the missing name and not from
    // a failed read.
    bool read(int& value, uint16_t) override
    {
        value = position.load();
        return true;
    }
    // Atomic because the test's thread changes it while the graph reads it on ticks.
    std::atomic<int> position{0};
};

// The node reads 0 while nothing has the name, follows the point at each tick once it is
// registered (its dependents with it), and reads 0 again once it is gone.
TEST_F(PFEStatefulOperatorTest, ARegisteredPointValueFollowsAPointRegisteredAfterTheGraph)
{
    // The registry is there but empty when the graph is loaded, so the node starts with a name
    // that leads nowhere.
    IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    ASSERT_TRUE(load(file(
        {node("Pedal", "RegisteredPointValue", {attribute("PointId", "String", "aiLatePedal")}, {}),
         node("Active", "AGreaterThanBComparsion", {},
              {reference("AValue", "Pedal"), constant("BValue", "5")})})))
        << errorText();
    tick();
    EXPECT_EQ(value("Pedal"), 0.0);
    CLatePedal pedal;
    pedal.position = 130;
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("aiLatePedal", &pedal);
    EXPECT_EQ(value("Pedal"), 0.0) << "read at the next tick";
    tick();
    EXPECT_EQ(value("Pedal"), 130.0);
    // The comparison depends on the pedal node, so it has to be worked out anew in the same tick:
    // 130 > 5.
    EXPECT_EQ(value("Active"), 1.0);
    pedal.position = 0;
    tick();
    EXPECT_EQ(value("Active"), 0.0);
    pedal.position = 80;
    tick();
    // The last reading was 80. It must not stay in the node once the name is gone, and the
    // registry must not keep the address of the local pedal.
    static_cast<void>(IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("aiLatePedal"));
    tick();
    EXPECT_EQ(value("Pedal"), 0.0);
    EXPECT_EQ(value("Active"), 0.0);
    // The graph goes before the registry, in which its node looks up the point.
    m_thread->run([this] { m_namespace.reset(); });
    IOPI::IIOPointMGR::deleteInstance();
}

// The node keeps the point it found between ticks: it must still follow another point put under
// the same name, and a registry made anew (at the same address, as the allocator may give it).
TEST_F(PFEStatefulOperatorTest, ARegisteredPointValueFollowsWhateverTheNameNamesNow)
{
    IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    ASSERT_TRUE(load(file({node("Pedal", "RegisteredPointValue",
                                {attribute("PointId", "String", "aiLatePedal")}, {})})))
        << errorText();
    CLatePedal first;
    CLatePedal second;
    CLatePedal third;
    // Three different positions, so that the value read shows which pedal it came from.
    first.position = 130;
    second.position = 60;
    third.position = 45;
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("aiLatePedal", &first);
    tick();
    EXPECT_EQ(value("Pedal"), 130.0);
    // No tick comes between the two calls, so the node gets no chance to notice that the name was
    // gone; a kept pointer to the first pedal would still read 130.
    static_cast<void>(IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("aiLatePedal"));
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("aiLatePedal", &second);
    tick();
    EXPECT_EQ(value("Pedal"), 60.0) << "the point now under the name";
    // The registry is exchanged without a tick as well, and the second pedal is never
    // unregistered: only the change of registry can tell the node that its point is out of date.
    IOPI::IIOPointMGR::deleteInstance();
    IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("aiLatePedal", &third);
    tick();
    EXPECT_EQ(value("Pedal"), 45.0) << "the new registry's point";
    IOPI::IIOPointMGR::deleteInstance();
    IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    tick();
    EXPECT_EQ(value("Pedal"), 0.0) << "a new registry without the name";
    // The pedals are local to the test, so the graph that may still hold one of them is dropped
    // before they go out of scope.
    m_thread->run([this] { m_namespace.reset(); });
    IOPI::IIOPointMGR::deleteInstance();
}

} // namespace
