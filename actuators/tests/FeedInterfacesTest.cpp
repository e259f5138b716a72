// The interfaces of the fabric feed X and the upper feed, which no component of the system
// implements. Fabric feed X: the conversions through the last state (0..100 steps on 0..10 mm)
// against python3's single precision, and the script commands against a test peer that takes
// the moves and sends the states a fabric feed X would. Upper feed: the kept last state, the
// class-wide last work feed and current traversing range (read back, and written as the stored
// form's last two attributes, checked with python3's xml.etree), and the larger feed pool.
#include "FFYTestSupport.h"

#include "actuators/FFXI/CMsgFFXMoveToPositionSteps.h"
#include "actuators/FFXI/CMsgFFXWorkFeedStateChanged.h"
#include "actuators/FFXI/FFXIRegistration.h"
#include "actuators/UFYI/CMsgUFYSetMaxTraversingRangeMm.h"
#include "actuators/UFYI/CMsgUFYSetWorkFeedMm.h"
#include "actuators/UFYI/CMsgUFYWorkFeedStateChanged.h"
#include "actuators/UFYI/UFYIRegistration.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace FeedInterfaces
{

using namespace CMDITest;
using FFXI::CMsgFFXWorkFeedStateChanged;
using Nullable = PARI::CNullableValue<int32_t>;

// Null becomes the word "null", so one string comparison checks both whether a value is there and
// what it is.
std::string text(const PARI::CNullableValue<int32_t>& value)
{
    return value.isNull() ? "null" : std::to_string(value.getValue());
}
std::string text(const PARI::CNullableValue<float>& value)
{
    if (value.isNull())
        return "null";
    // Nine significant digits tell any two single-precision values apart, so equal text means
    // equal floats. Sign, digits, point and exponent fit well within 32 characters.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value.getValue()));
    return buffer;
}

// What python3 prints for the script. The script's file is this process's own, so that runs of
// the program side by side never share it.
std::string python(const std::string& script, const std::string& name)
{
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_" + name;
    // Trouble is returned as text and not thrown: "no file" here, "python3 failed" appended below.
    // Either way the caller's comparison with the expected output fails and shows the reason.
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return "no file";
    std::fputs(script.c_str(), file);
    std::fclose(file);
    // The quotes keep a temporary directory with spaces in its name as one shell argument. Only
    // standard output is captured; python's error text goes to the program's own error stream.
    FILE* pipe = ::popen(("python3 '" + path + "'").c_str(), "r");
    std::string printed;
    if (pipe != nullptr)
    {
        char chunk[4096];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            printed.append(chunk, got);
        // pclose waits for python to end and gives its exit status, so the script file may be
        // removed only after this.
        if (::pclose(pipe) != 0)
            printed += "python3 failed";
    }
    std::remove(path.c_str());
    return printed;
}

// A fabric feed X as a script would see one: it takes each move and, while it answers, reports
// the move's target with the reference mapping (0..100 steps on 0..10 mm, origins 0).
class CTestPeer : public FFXI::CMsgFFXMoveToPositionSteps::CMsgFFXMoveToPositionStepsReceiver
{
public:
    void receive(const FFXI::CMsgFFXMoveToPositionSteps& m) override
    {
        {
            // The mutex guards the text shared with moves(), which the test bodies call directly.
            // The inner block releases it before the answer is sent.
            std::lock_guard<std::mutex> lock(m_mutex);
            // Each move is kept as "steps behavior", joined by "; ": moves to 20 and then 10 with
            // behavior 0 read "20 0; 10 0".
            m_moves += (m_moves.empty() ? "" : "; ") + std::to_string(m.getPositionSteps()) + " " +
                       std::to_string(m.getBehavior());
        }
        if (answers)
            report(Nullable(m.getPositionSteps()));
    }
    void report(const Nullable& position, float maxMm = 10.0f)
    {
        // The arguments are position, step range 0 to 100, millimetre range 0 to maxMm, then the
        // step and millimetre origins. A maxMm of 0 makes the millimetre range empty, so such a
        // state converts nothing.
        m_states.send(position, 0, 100, 0.0f, maxMm, 0, 0.0f);
    }
    std::string moves()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Leaves the text empty, so each call gives only the moves since the previous call.
        return std::exchange(m_moves, {});
    }

    // When false, moves are recorded but not answered, and the test plays the states itself.
    // Atomic because a test body sets it while receive reads it.
    std::atomic<bool> answers{true};

private:
    std::mutex m_mutex;
    std::string m_moves;
    CMsgFFXWorkFeedStateChanged::CMsgFFXWorkFeedStateChangedSender m_states;
};

std::string setWorkFeed(float mm)
{
    char body[48];
    // Nine digits bring the float back unchanged when the command parses the text.
    std::snprintf(body, sizeof body, "<Mm>%.9g</Mm>", static_cast<double>(mm));
    return element("CCmdFFXSetWorkFeedMm", body);
}
std::string push()
{
    return element("CCmdFFXPushPositionMm", "");
}
std::string pop()
{
    return element("CCmdFFXPopPositionMm", "");
}

// Runs scripts against the peer, which lives on a thread of its own. Each test starts without a
// last state, so it must report one before it expects a conversion to work.
class FeedInterfacesTest : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        FFXI::registerMessageCreators();
        FFXI::registerCommandCreators();
        UFYI::registerMessageCreators();
        // The last messages and ranges belong to the classes, not to objects, and would otherwise
        // carry over from one test to the next in the same process.
        resetClassWide();
        m_peer = std::make_unique<MSGITest::CTestThread>("FFX", 1);
        m_peer->run([this] { m_ffx = std::make_unique<CTestPeer>(); });
    }
    void TearDown() override
    {
        // Messages still under way are delivered while their receiver exists. The peer is then
        // destroyed on the thread that made it, before that thread goes, and the class-wide values
        // are reset once nothing can set them again.
        OXF::waitAllIdle();
        m_peer->run([this] { m_ffx.reset(); });
        m_peer.reset();
        resetClassWide();
        CMDIFixture::TearDown();
    }
    static void resetClassWide()
    {
        CMsgFFXWorkFeedStateChanged::resetLastMessage();
        UFYI::CMsgUFYWorkFeedStateChanged::resetLastMessage();
        UFYI::CMsgUFYSetWorkFeedMm::resetLastFeedMm();
        UFYI::CMsgUFYSetMaxTraversingRangeMm::resetCurrentMaxTraversingRangeMm();
    }

    void report(const Nullable& position, float maxMm = 10.0f)
    {
        m_peer->run([&] { m_ffx->report(position, maxMm); });
        // After this wait the state has been handed out, so a test may convert or check the log
        // straight away.
        OXF::waitAllIdle();
    }
    // Sends from the peer's thread and waits for the delivery.
    void onPeer(const std::function<void()>& fn)
    {
        m_peer->run(fn);
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CTestPeer> m_ffx;
};

TEST_F(FeedInterfacesTest, FabricFeedXConvertsThroughItsLastStateInSinglePrecision)
{
    // Without any state there is no mapping, so both directions give null and not a number.
    EXPECT_EQ(text(CMsgFFXWorkFeedStateChanged::convertMmToSteps(2.5f)), "null");
    EXPECT_EQ(text(CMsgFFXWorkFeedStateChanged::convertStepsToMm(25)), "null");
    // A state without a position is enough for converting: the conversions need its ranges and
    // origins only.
    report(Nullable());
    struct Case
    {
        float mm;
        const char* steps;
    };
    // 10 steps a millimetre; -0.05 mm is half a step, away from zero; no clamping.
    const Case cases[] = {{2.5f, "25"}, {-0.05f, "-1"}, {20.0f, "200"}, {0.04f, "0"}};
    std::ostringstream mine;
    // Packing to four bytes and back rounds each intermediate result to single precision, which
    // python's own doubles would not do. For -0.05: 100 x -0.05 = -5, / 10 = -0.5, - 0.5 = -1,
    // truncated to -1. For 0.04: 0.4 + 0.5 = 0.9, truncated to 0.
    std::string script = "import math, struct\n"
                         "f = lambda x: struct.unpack('<f', struct.pack('<f', x))[0]\n"
                         "def steps(mm):\n"
                         "    r = f(f(100 * f(mm - 0.0)) / 10.0)\n"
                         "    return math.trunc(r + 0.5 if r >= 0 else r - 0.5)\n"
                         "def mm(s):\n"
                         "    return f(0.0 + f(f(10.0 * f(s)) / f(100)))\n";
    for (const Case& c : cases)
    {
        const std::string got = text(CMsgFFXWorkFeedStateChanged::convertMmToSteps(c.mm));
        EXPECT_EQ(got, c.steps) << c.mm;
        char line[96];
        // Seventeen digits hand python the exact value of the float, not a shortened decimal that
        // would round differently.
        std::snprintf(line, sizeof line, "print(steps(%.17g))\n", static_cast<double>(c.mm));
        script += line;
        mine << got << "\n";
    }
    EXPECT_EQ(text(CMsgFFXWorkFeedStateChanged::convertStepsToMm(25)), "2.5");
    // 200 and the negative counts lie outside 0..100 and still convert. 7 shows the rounding: 0.7
    // has no exact single-precision form and prints as 0.699999988.
    for (int32_t s : {25, -1, 200, 7, -33})
    {
        script += "print('%.9g' % mm(" + std::to_string(s) + "))\n";
        mine << text(CMsgFFXWorkFeedStateChanged::convertStepsToMm(s)) << "\n";
    }
    // Prints and expected lines were added in the same order, so a single python run checks every
    // case.
    EXPECT_EQ(python(script, "ffx_conversion.py"), mine.str());

    // A state whose millimetre range is empty, and values no step count holds, map to nothing.
    EXPECT_EQ(text(CMsgFFXWorkFeedStateChanged::convertMmToSteps(1e30f)), "null");
    EXPECT_EQ(text(CMsgFFXWorkFeedStateChanged::convertMmToSteps(
                  std::numeric_limits<float>::quiet_NaN())),
              "null");
    // Minimum and maximum are both 0 mm now, so the conversion would have to divide by zero.
    report(Nullable(), 0.0f);
    EXPECT_EQ(text(CMsgFFXWorkFeedStateChanged::convertMmToSteps(2.5f)), "null");
}

TEST_F(FeedInterfacesTest, SetWorkFeedNeedsAStateAndWaitsForItsTargetToBeReported)
{
    CTraceCapture traces;
    // The command converts millimetres through the last state, so without one it fails at once and
    // sends no move.
    EXPECT_EQ(run(script(setWorkFeed(2.5f), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdFFXSetWorkFeedMm"),
              "2 CCmdFFXSetWorkFeedMm: FFX not yet initialized. Missing "
              "CMsgFFXWorkFeedStateChanged");
    report(Nullable(), 0.0f); // a state that maps nothing fails alike
    EXPECT_EQ(run(script(setWorkFeed(2.5f), 1)), "=F");
    EXPECT_EQ(m_ffx->moves(), "");

    // 25 steps are 2.5 mm, exactly the target, so the command succeeds without a move.
    report(Nullable(25));
    EXPECT_EQ(run(script(setWorkFeed(2.5f), 1)), "=S");
    EXPECT_EQ(m_ffx->moves(), "") << "the target already reported";

    // With the peer silent the command has to wait, and the states below decide when it ends.
    m_ffx->answers = false;
    ASSERT_NE(start(script(setWorkFeed(1.0f) + step("after"), 2)), nullptr);
    OXF::waitAllIdle();
    // 1.0 mm became 10 steps; the second number is the move's behavior.
    EXPECT_EQ(m_ffx->moves(), "10 0");
    report(Nullable()); // no position
    // One step short of the target does not count as arrived, nor does a state without a position.
    report(Nullable(9));
    OXF::stepMs(1000);
    EXPECT_EQ(CLog::take(), "") << "still waiting, without a time limit";
    report(Nullable(10));
    // The step behind the command runs only now, which shows that the script was held until 10 was
    // reported.
    EXPECT_EQ(CLog::take(), "after =S");
}

TEST_F(FeedInterfacesTest, APopMovesToTheOldestPushAndEndsAsItsMoveEnded)
{
    report(Nullable(10));
    // The pushes store 1 mm and then 2 mm. Were the pop to take the newer one, its target of 20
    // steps would already be reported and no second move would appear.
    EXPECT_EQ(run(script(push() + setWorkFeed(2.0f) + push() + pop(), 4)), "=S");
    EXPECT_EQ(m_ffx->moves(), "20 0; 10 0") << "the pop went to the first push, 1 mm";

    CTraceCapture traces;
    // The earlier script's pushes are gone: a pop in a new script finds no stack at all, which
    // gives another text than an empty one.
    EXPECT_EQ(run(script(pop(), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdFFXPopPositionMm"),
              "2 CCmdFFXPopPositionMm: No Position-Context available. Missing "
              "CCmdFFXPushPositionMm");
    // The first pop uses up the only entry, without a move because 10 is already reported; the
    // second finds the stack there but empty.
    EXPECT_EQ(run(script(push() + pop() + pop(), 3)), "=F");
    EXPECT_EQ(traces.take("CCmdFFXPopPositionMm"), "2 CCmdFFXPopPositionMm: No Position on Stack");

    // After the push a script sends a state that maps nothing (to a listener: a message nobody
    // receives is not sent): the pop's move fails, so does the pop.
    struct CListener : CMsgFFXWorkFeedStateChanged::CMsgFFXWorkFeedStateChangedReceiver
    {
        void receive(const CMsgFFXWorkFeedStateChanged&) override {}
    };
    std::unique_ptr<CListener> listener;
    onPeer([&] { listener = std::make_unique<CListener>(); });
    // Both millimetre bounds are 1.0, so the range is empty although the position of 10 steps is
    // valid.
    const std::string broken = element(
        "CCmdMsg", "<Message TYPE=\"CMsgFFXWorkFeedStateChanged\"><WorkFeedSteps "
                   "TYPE=\"NullableValue\"><IsNull>0</IsNull><Value>10</Value></WorkFeedSteps>"
                   "<WorkFeedMinSteps>0</WorkFeedMinSteps><WorkFeedMaxSteps>100</WorkFeedMaxSteps>"
                   "<WorkFeedMinMm>1.0</WorkFeedMinMm><WorkFeedMaxMm>1.0</WorkFeedMaxMm>"
                   "<WorkFeedMappingStepOrg>0</WorkFeedMappingStepOrg>"
                   "<WorkFeedMappingMmOrg>0.0</WorkFeedMappingMmOrg></Message>");
    // The log holds "=F" without "after": the failed pop ends the script before its last step.
    EXPECT_EQ(run(script(push() + broken + pop() + step("after"), 4)), "=F");
    // The trace carries the set command's name, because a pop makes its move through that command.
    EXPECT_EQ(traces.take("CCmdFFXSetWorkFeedMm"),
              "2 CCmdFFXSetWorkFeedMm: FFX not yet initialized. Missing "
              "CMsgFFXWorkFeedStateChanged");
    EXPECT_EQ(m_ffx->moves(), "");
    onPeer([&] { listener.reset(); });
    // A push without a position fails without a text.
    report(Nullable());
    EXPECT_EQ(run(script(push(), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdFFXPushPositionMm"), "");
}

TEST_F(FeedInterfacesTest, TheUpperFeedKeepsItsClassWideValuesAndWritesTheCurrentRange)
{
    // With no receiver for the feed, the values checked below can only have been kept by the
    // sending side.
    EXPECT_EQ(UFYI::CMsgUFYSetWorkFeedMm::getReceiverCount(), 0);
    MSGI::CMsgPtr<UFYI::CMsgUFYWorkFeedStateChanged> last;
    UFYI::CMsgUFYWorkFeedStateChanged::getLastMessage(last);
    EXPECT_TRUE(last.isNull());
    EXPECT_TRUE(UFYI::CMsgUFYWorkFeedStateChanged::getLastWorkFeedMm().isNull());

    UFYI::CMsgUFYSetWorkFeedMm::CMsgUFYSetWorkFeedMmSender* feeds = nullptr;
    UFYI::CMsgUFYSetMaxTraversingRangeMm::CMsgUFYSetMaxTraversingRangeMmSender* ranges = nullptr;
    UFYI::CMsgUFYWorkFeedStateChanged::CMsgUFYWorkFeedStateChangedSender* states = nullptr;
    // The senders are made on the peer's thread, used there and deleted there at the end, hence
    // plain pointers that outlive the single calls.
    onPeer([&] {
        feeds = new UFYI::CMsgUFYSetWorkFeedMm::CMsgUFYSetWorkFeedMmSender();
        ranges = new UFYI::CMsgUFYSetMaxTraversingRangeMm::CMsgUFYSetMaxTraversingRangeMmSender();
        states = new UFYI::CMsgUFYWorkFeedStateChanged::CMsgUFYWorkFeedStateChangedSender();
    });
    // Both feeds, like the other values here, are exact in binary, so they can be compared for
    // equality.
    for (float feed : {1.5f, -0.25f})
    {
        onPeer([&] { static_cast<void>(feeds->send(feed)); });
        EXPECT_EQ(UFYI::CMsgUFYSetWorkFeedMm::getLastFeedMm(), feed) << "delivered to nobody";
    }
    onPeer([&] {
        static_cast<void>(states->send(Nullable(12), PARI::CNullableValue<double>(0.75), -40, 40,
                                       -2.0f, 2.0f, 0, 0.0f));
    });
    EXPECT_EQ(UFYI::CMsgUFYWorkFeedStateChanged::getLastWorkFeedMm().getValue(), 0.75);

    float lower = 0.0f;
    float upper = 0.0f;
    UFYI::CMsgUFYSetMaxTraversingRangeMm::getCurrentMaxTraversingRangeMm(lower, upper);
    EXPECT_EQ(lower, 0.0f);
    EXPECT_EQ(upper, 0.0f);
    onPeer([&] { static_cast<void>(ranges->send(-3.0f, 4.5f, 2.0f)); });
    UFYI::CMsgUFYSetMaxTraversingRangeMm::getCurrentMaxTraversingRangeMm(lower, upper);
    EXPECT_EQ(lower, -3.0f);
    EXPECT_EQ(upper, 4.5f);

    // A later message writes the current bounds, not its own, as its last two attributes.
    UFYI::CMsgUFYSetMaxTraversingRangeMm later(1.0f, 2.0f, 0.5f);
    std::string xml = "<OBJECT>\r\n";
    {
        SERI::CStringBufferWriter writer(&xml);
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        streamer.stream(later);
    }
    xml += "</OBJECT>\r\n";
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_ufy_range.xml";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(xml.c_str(), file);
    std::fclose(file);
    // The root's first child is the message, and its last two children must be the current bounds
    // -3 and 4.5, not the message's own 1 and 2.
    EXPECT_EQ(python("import xml.etree.ElementTree as ET\n"
                     "message = list(ET.parse('" +
                         path +
                         "').getroot())[0]\n"
                         "for e in list(message)[-2:]:\n"
                         "    print(e.tag, float(e.text))\n",
                     "ufy_range.py"),
              "CurrentMaxTraversingRangeMmLowerBound -3.0\n"
              "CurrentMaxTraversingRangeMmUpperBound 4.5\n")
        << xml;
    std::remove(path.c_str());

    // Reading the written message sets the current bounds it carries.
    UFYI::CMsgUFYSetMaxTraversingRangeMm::resetCurrentMaxTraversingRangeMm();
    UFYI::CMsgUFYSetMaxTraversingRangeMm read;
    ASSERT_TRUE(FFYTest::readObject(xml, read));
    UFYI::CMsgUFYSetMaxTraversingRangeMm::getCurrentMaxTraversingRangeMm(lower, upper);
    EXPECT_EQ(lower, -3.0f);
    EXPECT_EQ(upper, 4.5f);
    // The message's own bounds survive beside the current ones: 1.0 here against -3.0 above.
    read.getMaxTraversingRangeMm(lower, upper);
    EXPECT_EQ(lower, 1.0f);
    EXPECT_EQ(read.getMaxStroke(), 0.5f);

    onPeer([&] {
        delete feeds;
        delete ranges;
        delete states;
    });
}

TEST_F(FeedInterfacesTest, TheThirtyThirdFeedAliveComesFromTheHeap)
{
    CMemoryPool& pool = UFYI::CMsgUFYSetWorkFeedMm::getMemoryPool();
    EXPECT_EQ(pool.getCount(), 32);
    // The counter belongs to the class and may already have grown, so only its increase is
    // checked.
    const uint32_t before = pool.getHeapAllocationCount();
    // The pointers keep every message alive; a released one would give its block back and the pool
    // would never run out.
    std::vector<MSGI::CMsgPtr<UFYI::CMsgUFYSetWorkFeedMm>> alive;
    for (int i = 0; i < 32; ++i)
        alive.emplace_back(new UFYI::CMsgUFYSetWorkFeedMm(static_cast<float>(i)));
    EXPECT_EQ(pool.getHeapAllocationCount(), before);
    // All 32 blocks are taken, so this one message costs one heap allocation and is otherwise used
    // like the rest.
    alive.emplace_back(new UFYI::CMsgUFYSetWorkFeedMm(32.0f));
    EXPECT_EQ(pool.getHeapAllocationCount(), before + 1);
    EXPECT_EQ(alive.back()->getFeedMm(), 32.0f);
    alive.clear();
}

} // namespace FeedInterfaces
