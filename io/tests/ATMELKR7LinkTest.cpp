// The lower-thread microcontroller link on its own thread in virtual time, fed status blocks by
// a fake I2C controller: the fill levels published one per block (100 after the hook is turned
// in, 20 .. 14 as the c-signals arrive, 12 .. 2 as the counter passes the thresholds), the
// monitor switch, a first block with all four c-signals, the hook turned out (command byte and
// condition), a missing controller, and the link's own faults: a failed read, a counter below
// its offset and the inputs left registered. The thresholds are checked against python3
// computing the same double formula.
#include "IOPIFakePoints.h"
#include "cmake/TestSourceRoot.h"

#include "io/ATMELKR7/ATMELKR7Events.h"
#include "io/ATMELKR7/CAtmel.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/CMsgIOPBobbinRecognition.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/MSGI/CMyTimerFactory.h"
#include "runtime/tests/MSGITestSupport.h"

#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

namespace
{

using MSGITest::CTestThread;

// What the controller answers: one status block, changed by the test between reads.
struct CBlock
{
    // 0x0F here sends the link to Idle, as the missing-controller test shows.
    uint8_t status = 0;
    // Only the low four bits reach the input diLtoAbSignal.
    uint8_t signal = 0;
    bool bobbin = false;
    // The tests count 112 per rotation from an offset of 10000, so 10112 stands for one rotation.
    uint32_t counter = 0;
    // Filled from the front as the c-signals arrive; 0 marks a slot that has none yet.
    std::array<uint16_t, 4> cSignals{};

    // Lays the block out as the link reads it: status, signal and bobbin flag in bytes 0 to 2, the
    // counter in bytes 4 to 7 and the four c-signals in bytes 8 to 15, low byte first. The
    // remaining bytes stay zero. A counter of 10112 (0x2780) becomes 80 27 00 00.
    std::string bytes() const
    {
        std::string b(CAtmelBlockSize, '\0');
        b[0] = static_cast<char>(status);
        b[1] = static_cast<char>(signal);
        b[2] = static_cast<char>(bobbin ? 0x10 : 0);
        for (int i = 0; i < 4; ++i)
            b[static_cast<size_t>(4 + i)] = static_cast<char>((counter >> (8 * i)) & 0xFF);
        for (size_t i = 0; i < 4; ++i)
        {
            b[8 + 2 * i] = static_cast<char>(cSignals[i] & 0xFF);
            b[9 + 2 * i] = static_cast<char>(cSignals[i] >> 8);
        }
        return b;
    }
    static constexpr size_t CAtmelBlockSize = ATMELKR7::CAtmel::BLOCK_SIZE;
};

// Stands in for the I2C device. The test's thread changes the block while the link's thread reads
// it, so the block is guarded by the mutex and the two counts are atomic.
class CFakeController : public IOPITest::TFakePoint<IOPI::IIicDevice>
{
public:
    uint32_t getSize() override { return 18; }
    // Answers before it returns: the client's callback runs inside this call. A pending failure is
    // used up by one read, reports error 5 and leaves the buffer untouched.
    void read(uint32_t offset, char* buffer, uint32_t length,
              IOPI::IStreamerClientCB* client) override
    {
        ++reads;
        if (failReads > 0)
        {
            --failReads;
            client->onStreamError(5);
            return;
        }
        std::string bytes;
        {
            // The lock covers just the copy, so it is no longer held when the client is called
            // back.
            std::lock_guard<std::mutex> lock(mutex);
            bytes = block.bytes();
        }
        // The link has to ask for the whole block from its start. A failed ASSERT returns at once,
        // and the client then gets no answer.
        ASSERT_EQ(offset, 0u);
        ASSERT_EQ(length, 18u);
        std::copy(bytes.begin(), bytes.end(), buffer);
        client->onStreamRead();
    }
    // Records the write as offset, length and first data byte, so "0:1:1 " is a single byte of
    // value 1 written at offset 0.
    void write(uint32_t offset, const char* data, uint32_t length,
               IOPI::IStreamerClientCB* client) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        written += std::to_string(offset) + ":" + std::to_string(length) + ":" +
                   std::to_string(static_cast<int>(data[0])) + " ";
        client->onStreamWritten();
    }
    void set(const CBlock& b)
    {
        std::lock_guard<std::mutex> lock(mutex);
        block = b;
    }

    std::mutex mutex;
    CBlock block;
    std::string written;
    std::atomic<int> reads{0};
    std::atomic<int> failReads{0};
};

// Every level, bobbin report and condition the link sends, in order.
class CObserver
    : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public IOPI::CMsgIOPBobbinRecognition::CMsgIOPBobbinRecognisedReceiver,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver
{
public:
    // Of the parameters only the fill level is subscribed, so the monitor switch that the tests
    // send does not show up in the text.
    CObserver() { subscribe(PARI::TAV_LOWER_BOBBIN_FILL_LEVEL, true); }
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        add(std::to_string(message.getParameter()->getValue(PARI::TEMP, true)->getLong()));
    }
    void receive(const IOPI::CMsgIOPBobbinRecognition& message) override
    {
        add(message.getBobbinRecognised() ? "bobbin" : "no bobbin");
    }
    void receive(const CCVI::CMsgCCVConditionItemStateChanged& message) override
    {
        add("condition " + std::to_string(message.getConditionItem()) +
            (message.getFulFilled() ? " met" : " not met"));
    }
    using CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver::receive;
    using IOPI::CMsgIOPBobbinRecognition::CMsgIOPBobbinRecognisedReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;

    // Hands out the text and empties it, so each expectation sees just what has arrived since the
    // previous call.
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_text, {});
    }

private:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Entries are joined in order of arrival, which lets a test check sequence and content in
        // one string such as "bobbin, 100".
        m_text += (m_text.empty() ? "" : ", ") + line;
    }
    std::mutex m_mutex;
    std::string m_text;
};

// Keeps the link and the parameter sender on one thread and the observer on another. The test's
// thread reaches them through run and lets everything come to rest with waitAllIdle before it
// compares, so the outcome depends on stepped ticks and not on real time.
class ATMELKR7LinkTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        (void)MSGI::CMyTimerFactory::getInstance();
        CMessagingFixture::SetUp();
        // The condition states and parameters a link publishes outlive a test: start from none.
        CCVI::CMsgCCVConditionItemStateChanged::forgetStates();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        MSGI::CMsgTimer::initTimerSlots();
        // The registry and its two fake points stand before the link is created, so whatever the
        // link looks up from then on finds the fakes. The registry gets the addresses of fixture
        // members, which is why TearDown deletes it while they still exist.
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("LowerThreadObserver", &controller);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("diHookPosition", &hook);
        thread = std::make_unique<CTestThread>("CAtmelMGR", 20);
        observing = std::make_unique<CTestThread>("LTO", 10);
        // The observer is created on its own thread, and TearDown destroys it there too.
        observing->run([this] { observer = std::make_unique<CObserver>(); });
        thread->run([this] {
            parameters =
                std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
            link = std::make_unique<ATMELKR7::CAtmel>(thread->get());
            link->resolveRelations();
            // A failed ASSERT leaves this lambda only; SetUp itself runs on.
            ASSERT_TRUE(link->startBehavior());
        });
    }
    void TearDown() override
    {
        // Sent first, because it needs the sender that the next step destroys.
        monitor(false);
        // The link goes on its own thread and before the registry, since its destruction takes its
        // inputs out of that registry. Both threads must outlive the objects that were created on
        // them.
        thread->run([this] {
            link.reset();
            parameters.reset();
        });
        observing->run([this] { observer.reset(); });
        thread.reset();
        observing.reset();
        CMessagingFixture::TearDown();
        IOPI::IIOPointMGR::deleteInstance();
    }

    // Sends the switch from the thread that owns the sender and returns once the link has had the
    // chance to take it, so the next block already meets the new setting.
    void monitor(bool on)
    {
        thread->run([&] {
            parameters->send(PARI::CParameterPtr(new PARI::CParameter(
                PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, new PARI::CVariant(on))));
        });
        OXF::waitAllIdle();
    }
    void post(OMEvent* event)
    {
        thread->run([&] { link->post(event); });
        OXF::waitAllIdle();
    }
    // The name is a local that the lambda fills by reference, which relies on run returning only
    // after the lambda has finished.
    std::string state()
    {
        std::string name;
        thread->run([&] { name = link->getCurrentStateName(); });
        return name;
    }
    // The block of the next polling period: one timer period, then what the link sent.
    std::string feed(const CBlock& block)
    {
        // The block must be in place before the ticks, because the read happens while they are
        // stepped.
        controller.set(block);
        OXF::stepTicks(10);
        OXF::waitAllIdle();
        return observer->take();
    }
    // Leaves the link in WaitTimer, the state from which feed's ten ticks cause one read.
    void startPolling()
    {
        post(new ATMELKR7::evATMELStartPolling());
        ASSERT_EQ(state(), "WaitTimer");
    }

    CFakeController controller;
    IOPITest::CFakeDigitalInput hook;
    std::unique_ptr<CTestThread> thread;
    std::unique_ptr<CTestThread> observing;
    std::unique_ptr<CObserver> observer;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> parameters;
    std::unique_ptr<ATMELKR7::CAtmel> link;
};

// Follows one bobbin through its whole life: hook out, hook in with a new bobbin, the four
// c-signals, then the six thresholds. Each stage builds on the state that the one before it left,
// so the blocks cannot be reordered.
TEST_F(ATMELKR7LinkTest, ABobbinIsFollowedFromTheHookToItsLastThreshold)
{
    monitor(true);
    startPolling();
    // Starting to poll opens and activates the hook input exactly once.
    EXPECT_EQ(hook.opens.load(), 1);
    EXPECT_EQ(hook.activations.load(), 1);

    // The bobbin change: polling stops until the hook is out, then the command and the condition.
    post(new ATMELKR7::evATMELHookTurnedOut());
    EXPECT_EQ(state(), "CheckHookPosition");
    OXF::stepTicks(50);
    EXPECT_EQ(state(), "CheckHookPosition") << "the hook is not out yet";
    post(new ATMELKR7::evATMELHookTurnedIn());
    EXPECT_EQ(state(), "CheckHookPosition") << "turned in before it was out: discarded";
    // The link takes the value 2 as "turned out"; until the input shows it, CheckHookPosition is
    // kept however many ticks pass.
    hook.value = 2;
    OXF::stepTicks(25);
    OXF::waitAllIdle();
    EXPECT_EQ(state(), "HookIsTurnedOut");
    EXPECT_EQ(observer->take(), "condition 36 met");
    EXPECT_EQ(controller.written, "0:1:1 ");
    // Taken as the baseline: 30 ticks would cover three polling periods, yet the count must not
    // move.
    const int readsWhileOut = controller.reads.load();
    OXF::stepTicks(30);
    EXPECT_EQ(controller.reads.load(), readsWhileOut) << "no polling while the hook is out";

    CBlock block;
    block.bobbin = true;
    block.cSignals = {100, 0, 0, 0};
    controller.set(block);
    // No tick is stepped here: turning the hook in reads a block at once, and its bobbin flag
    // gives the report and the level 100.
    post(new ATMELKR7::evATMELHookTurnedIn());
    EXPECT_EQ(state(), "WaitTimer");
    EXPECT_EQ(observer->take(), "bobbin, 100") << "that block's c-signals are not taken";
    EXPECT_EQ(link->getCSignalCount(), 0u);

    // One level per block as the c-signals arrive, then as the counter passes the thresholds
    // 325, 400, 475, 550, 625 and 700 rotations (counter = 10000 + 112 per rotation).
    block.bobbin = false;
    // The second row repeats the first one's slots, so no new c-signal arrives and nothing is
    // published. Every further c-signal lowers the level by two, from 20 down to 14.
    const std::vector<std::pair<std::array<uint16_t, 4>, std::string>> cSignals = {
        {{100, 0, 0, 0}, "20"},
        {{100, 0, 0, 0}, ""},
        {{100, 150, 0, 0}, "18"},
        {{100, 150, 200, 0}, "16"},
        {{100, 150, 200, 250}, "14"}};
    for (const auto& [slots, published] : cSignals)
    {
        block.cSignals = slots;
        EXPECT_EQ(feed(block), published);
    }
    // Only the first and fourth c-signals enter. With 100 and 250 the difference is 150 and the
    // factor 1.5, so the total is 150 + 1.5 x 7/3 x 150 = 675. Level 12 takes off 12 x 1.5 x 150 /
    // 6 = 450, leaving 225, and 100 + 225 = 325. Each lower level lies 75 rotations further on.
    EXPECT_EQ(link->getThresholds(),
              (ATMELKR7::CAtmel::CThresholds{
                  {12, 325}, {10, 400}, {8, 475}, {6, 550}, {4, 625}, {2, 700}}));
    const auto counterAt = [](uint32_t rotations) { return 10000 + 112 * rotations; };
    // 324 is one rotation short of the first threshold and 325 meets it exactly. The jump to 700
    // passes the other five at once, but each block publishes one level, so five equal blocks
    // bring 10, 8, 6, 4 and 2. After the last threshold even 900 rotations publish nothing.
    const std::vector<std::pair<uint32_t, std::string>> counters = {
        {counterAt(324), ""},  {counterAt(325), "12"}, {counterAt(700), "10"},
        {counterAt(700), "8"}, {counterAt(700), "6"},  {counterAt(700), "4"},
        {counterAt(700), "2"}, {counterAt(900), ""}};
    for (const auto& [counter, published] : counters)
    {
        block.counter = counter;
        // The high four bits are set on purpose, to show below that the input drops them.
        block.signal = 0x5A;
        EXPECT_EQ(feed(block), published) << counter;
    }
    int value = 0;
    // The two inputs are registered by the link itself and found by name, as any other component
    // would find them.
    auto* counterInput = IOPI::IDigitalInput::castFrom(
        IOPI::IIOPointMGR::getInstance()->getIOPoint("diLtoAbCounter"));
    auto* signalInput = IOPI::IDigitalInput::castFrom(
        IOPI::IIOPointMGR::getInstance()->getIOPoint("diLtoAbSignal"));
    ASSERT_TRUE(counterInput != nullptr && signalInput != nullptr);
    EXPECT_TRUE(counterInput->read(value));
    EXPECT_EQ(value, static_cast<int>(counterAt(900)));
    EXPECT_TRUE(signalInput->read(value));
    EXPECT_EQ(value, 0x0A) << "the low four bits";
}

// Tells apart a monitor that was never set, one that is switched off and one that is on. The block
// stays the same throughout, so only the switch can make the difference.
TEST_F(ATMELKR7LinkTest, CSignalsAreTakenOnlyWhileTheMonitorIsOn)
{
    startPolling();
    CBlock block;
    block.cSignals = {10, 20, 35, 50};
    EXPECT_EQ(feed(block), "") << "the monitor has never been set";
    monitor(false);
    EXPECT_EQ(feed(block), "");
    EXPECT_EQ(link->getCSignalCount(), 0u);

    monitor(true);
    EXPECT_EQ(feed(block), "") << "all four at once: taken, nothing published";
    EXPECT_EQ(link->getCSignalCount(), 4u);
    // Four c-signals in a single block put the level at 20 and produce no thresholds, unlike the
    // same number arriving one per block.
    EXPECT_EQ(link->getCurrentLevel(), 20);
    EXPECT_TRUE(link->getThresholds().empty());
}

TEST(ATMELKR7ThresholdTest, ThresholdsAreTheDoubleFormulaOfPython)
{
    // The differences of the first and fourth values are 150, 40, 49, 49 and 65534. They cover
    // both factors, with 49 just below the limit of 50 where the factor changes, once near zero
    // and once near the top of 16 bits, and nearly the widest span that 16-bit c-signals can have.
    const std::vector<std::array<uint32_t, 4>> cases = {{100, 150, 200, 250},
                                                        {10, 20, 35, 50},
                                                        {7, 8, 9, 56},
                                                        {60000, 60010, 60020, 60049},
                                                        {1, 2, 3, 65535}};
    std::string pairs;
    std::string expected;
    for (const auto& c : cases)
    {
        // Only the outer two values go to the script, because the formula does not use the middle
        // ones.
        pairs += "(" + std::to_string(c[0]) + "," + std::to_string(c[3]) + "),";
        for (const auto& [level, threshold] : ATMELKR7::CAtmel::computeThresholds(c))
            expected += std::to_string(level) + ":" + std::to_string(threshold) + " ";
        // One line per case, matching the line that print ends for each pair.
        expected += "\n";
    }
    // The mask gives the difference the wrap of a 32-bit unsigned subtraction. The script uses
    // single quotes only, since the shell command below wraps it in double quotes.
    const std::string script =
        "import math\n"
        "for o, n in [" +
        pairs +
        "]:\n"
        "    d = (n - o) & 0xFFFFFFFF\n"
        "    f = 1.1 if d < 50 else 1.5\n"
        "    print(''.join('%d:%d ' % (L, o + math.trunc((d + f * 2.3333333333333335 * d) - "
        "(L * f * d / 6))) for L in (12, 10, 8, 6, 4, 2)))\n";
    FILE* pipe = ::popen(("python3 -c \"" + script + "\"").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char buffer[512];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        printed.append(buffer, got);
    // The exit status is not zero when python3 is missing or the script fails, so an empty output
    // is not mistaken for a wrong formula.
    ASSERT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(expected, printed);
    // Fixed numbers as well, independent of the script: the difference 40 with factor 1.1 gives
    // about 142.67, level 12 takes off 88, and the remaining 54.67 is truncated to 54, so the
    // threshold is 10 + 54 = 64.
    EXPECT_EQ(
        ATMELKR7::CAtmel::computeThresholds({10, 20, 35, 50}),
        (ATMELKR7::CAtmel::CThresholds{{12, 64}, {10, 79}, {8, 94}, {6, 108}, {4, 123}, {2, 138}}));
}

TEST_F(ATMELKR7LinkTest, NoControllerStopsPollingAndAFailedReadIsAskedAgain)
{
    startPolling();
    // Makes exactly one read fail; the one after it succeeds again.
    controller.failReads = 1;
    const int before = controller.reads.load();
    CBlock block;
    block.counter = 10112;
    EXPECT_EQ(feed(block), "");
    EXPECT_EQ(state(), "WaitData") << "the read failed";
    feed(block);
    EXPECT_EQ(state(), "WaitTimer") << "read again on the next tick";
    // One failed and one repeated read, so the failure caused no additional attempt within its own
    // period.
    EXPECT_EQ(controller.reads.load(), before + 2);

    block.status = 0x0F;
    feed(block);
    EXPECT_EQ(state(), "Idle");
    const int reads = controller.reads.load();
    // Five polling periods without a read.
    OXF::stepTicks(50);
    EXPECT_EQ(controller.reads.load(), reads) << "stays idle until started again";
    // A stop request while the link is already idle changes nothing.
    post(new ATMELKR7::evATMELStopPolling());
    EXPECT_EQ(state(), "Idle");
}

// The thresholds have to exist before the low counter means anything, so the c-signals are fed one
// per block first.
TEST_F(ATMELKR7LinkTest, ACounterBelowItsOffsetCountsNoRotations)
{
    monitor(true);
    startPolling();
    CBlock block;
    for (const std::array<uint16_t, 4>& slots : {std::array<uint16_t, 4>{100, 0, 0, 0},
                                                 {100, 150, 0, 0},
                                                 {100, 150, 200, 0},
                                                 {100, 150, 200, 250}})
    {
        block.cSignals = slots;
        feed(block);
    }
    ASSERT_EQ(link->getThresholds().size(), 6u);
    // 5000 lies below the offset of 10000. An unsigned difference would wrap to 4294962296, and
    // divided by 112 that would pass the first threshold of 325 at once.
    block.counter = 5000;
    EXPECT_EQ(feed(block), "") << "not some 38 million rotations";
    EXPECT_EQ(link->getThresholds().size(), 6u);
}

TEST_F(ATMELKR7LinkTest, TheInputsLeaveTheRegistryWithTheLink)
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    EXPECT_NE(registry->getIOPoint("diLtoAbCounter"), nullptr);
    // Destroyed on its own thread, as in TearDown.
    thread->run([this] { link.reset(); });
    EXPECT_EQ(registry->getIOPoint("diLtoAbCounter"), nullptr);
    EXPECT_EQ(registry->getIOPoint("diLtoAbSignal"), nullptr);
    // startBehavior without resolveRelations is enough to bring the inputs back. TearDown then
    // destroys this second link.
    thread->run([this] {
        link = std::make_unique<ATMELKR7::CAtmel>(thread->get());
        ASSERT_TRUE(link->startBehavior());
    });
    EXPECT_NE(registry->getIOPoint("diLtoAbCounter"), nullptr) << "a new link registers again";
}

// The configuration as the data folder ships it (an empty "Factors" map), and one with factors.
TEST_F(ATMELKR7LinkTest, TheConfigurationReadsFromTheDataFolder)
{
    const char* source = t52test::sourceRoot();
    ASSERT_NE(source, nullptr);
    // Opened in binary, so the text reaches the reader byte for byte.
    std::ifstream file(std::string(source) + "/data/V/AtmelConfiguration1.xml", std::ios::binary);
    std::stringstream shipped;
    shipped << file.rdbuf();
    // Reads a configuration into the running link on the link's thread. The result starts as
    // false, so an ASSERT that leaves the lambda early counts as a failed read.
    const auto readInto = [this](const std::string& xml) {
        bool ok = false;
        thread->run([&] {
            SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
            SERI::CXmlScanner scanner(reader);
            // The enclosing OBJECT start is consumed here; the streamer then continues with the
            // element that fills the link.
            ASSERT_TRUE(scanner.readObjectStart());
            SERI::CXML2ObjStreamer streamer(&reader, nullptr);
            streamer.readComplexType(*link);
            ok = streamer.isOk();
        });
        return ok;
    };
    EXPECT_TRUE(readInto("<OBJECT>\r\n<AtmelConfiguration ID=\"1 \" VERSION=\"0 \">"
                         "<Factors SIZE=\"2 \"><Key>30 </Key><Value>1.5 </Value>"
                         "<Key>10 </Key><Value>0.5 </Value></Factors>"
                         "</AtmelConfiguration>\r\n</OBJECT>\r\n"));
    ASSERT_EQ(link->getFactors().size(), 2u);
    // The factor given for key 10 is found under 12, so the map is not keyed by the number in the
    // file.
    EXPECT_FLOAT_EQ(link->getFactors().find(12)->second, 0.5f);
    // A file that could not be opened gives an empty text and fails here, not as a parsing error.
    ASSERT_FALSE(shipped.str().empty());
    // Read second on purpose: the two factors from before have to disappear, which an empty map
    // read first could not show.
    EXPECT_TRUE(readInto(shipped.str()));
    EXPECT_EQ(link->getFactors().size(), 0u) << "reading clears the map first";
}

} // namespace
