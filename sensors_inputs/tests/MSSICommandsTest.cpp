// The foot control's script commands, run by the script engine in virtual time. The test plays
// the foot control (it sends the set messages) and a recording peer plays the rest of the
// machine: it records the results the commands send, naming the set message each answers, and
// the parameter change requests of the slider calibration.
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "sensors_inputs/MSSI/CCmdMSSGet.h"
#include "sensors_inputs/MSSI/CMSSCmdContext.h"
#include "sensors_inputs/MSSI/CMsgMSSResult.h"
#include "sensors_inputs/MSSI/CMsgMSSSet.h"
#include "sensors_inputs/MSSI/MSSIRegistration.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace CMDITest;
using namespace MSSI;

// The rest of the machine: results, named by the set message they answer ("#2" the second the
// test sent, "#?" none of them), and change requests.
class CPeer : public CMsgMSSResult::CMsgMSSResultReceiver,
              public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    CPeer()
    {
        // The test's own log is the sole answer to a change request: nothing here publishes the
        // new value back. The two ids appear in the transcripts as 271 for the lower end and 272
        // for the upper end.
        for (int id : {PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION,
                       PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION})
            subscribe(id, true);
    }

    using CMsgMSSResult::CMsgMSSResultReceiver::receive;
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;

    void receive(const CMsgMSSResult& m) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = std::find(m_sets.begin(), m_sets.end(), m.getId());
        // The position in m_sets plus one is the number in the transcript: an id found at index 1
        // reads "#2". An id that was not sent since the last forget() reads "#?", so an answer to
        // the wrong message shows up as a text difference.
        const std::string which =
            found == m_sets.end() ? "?" : std::to_string(found - m_sets.begin() + 1);
        CLog::add("result " + std::to_string(m.getState()) + " to #" + which);
    }
    void receive(const PARI::CMsgPARChangeParameter& m) override
    {
        const PARI::CParameterPtr& p = m.getParameter();
        CLog::add("param " + std::to_string(p->getId()) + "=" +
                  std::to_string(p->getValue(PARI::DEFAULT, false)->getLong()));
    }

    // Restarts the numbering. play() calls it before it loads a script, so "#1" is the first set
    // message of that play and not of the whole test.
    void forget()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sets.clear();
    }
    void sent(uint32_t serial)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The serial is kept signed because receive() compares it with the signed id of a result.
        // The order of the calls gives the numbers, so a set message sent without this call would
        // shift nothing but would be reported as "#?".
        m_sets.push_back(static_cast<int32_t>(serial));
    }

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_sets;
};

// The sending half of the test. Both senders are created, used and destroyed on the peer's thread,
// like the receivers in CPeer.
struct CFootControl
{
    CMsgMSSSet::CMsgMSSSetSender set;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
};

class MSSICommands : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        MSSI::registerMessageCreators();
        MSSI::registerCommandCreators();
        // The calibration works on the last published parameters, which outlive a test. Without
        // this, a value from an earlier test could stand in for one that a test leaves out on
        // purpose.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        m_peerThread = std::make_unique<MSGITest::CTestThread>("Peer", 5);
        // Senders and receivers are built on the thread that is to serve them, and TearDown takes
        // them down on the same thread.
        m_peerThread->run([this] {
            m_peer = std::make_unique<CPeer>();
            m_footControl = std::make_unique<CFootControl>();
        });
    }

    void TearDown() override
    {
        // The order matters: let running work settle, send the closing set message while its
        // sender still exists, settle again, then destroy the message objects and after them their
        // thread.
        OXF::waitAllIdle();
        // Later tests of the process find the last set state of a fresh start.
        send(0, 0);
        OXF::waitAllIdle();
        m_peerThread->run([this] {
            m_peer.reset();
            m_footControl.reset();
        });
        m_peerThread.reset();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CMDIFixture::TearDown();
    }

    // Runs the commands and plays the actions ("set <state> <value>", "step <ms>", whole ticks of
    // 10 ms); answers what
    // each action brought (the script's start first), one line per action, lines of one action
    // sorted (they come from two threads).
    std::string play(const std::string& commands, int count,
                     const std::vector<std::string>& actions)
    {
        // This must come before the script starts, since a command can answer as soon as it runs.
        m_peerThread->run([this] { m_peer->forget(); });
        // A script that does not load gives a text that matches no expected transcript, so the
        // comparison fails with a readable reason.
        if (start(script(commands, count)) == nullptr)
            return "load failed";
        OXF::waitAllIdle();
        std::string transcript = "start:" + taken();
        for (const std::string& action : actions)
        {
            std::istringstream words(action);
            std::string verb;
            // "step 90" has no second number, so b keeps its 0 and is not used. A "set" needs both
            // numbers.
            int64_t a = 0;
            int64_t b = 0;
            words >> verb >> a >> b;
            // Whatever is not "set" counts as a step, so a misspelt verb would advance the time
            // instead of failing.
            if (verb == "set")
                send(static_cast<int32_t>(a), static_cast<uint32_t>(b));
            else
                OXF::stepMs(static_cast<uint32_t>(a));
            // Waiting before the log is taken ties the lines to the action that caused them;
            // otherwise a late answer would be listed under the next action.
            OXF::waitAllIdle();
            transcript += " | " + action + ":" + taken();
        }
        return transcript;
    }

    void send(int32_t state, uint32_t value)
    {
        // send() returns the serial of the message, which the peer files in the same job. The n-th
        // call after forget() is therefore the "#n" of the transcript.
        m_peerThread->run([&] { m_peer->sent(m_footControl->set.send(state, value)); });
    }

    // Publishes a value together with its minimum and maximum, because the calibration computes
    // with the range as well as with the value. The wait at the end makes sure the message has
    // been handled before a command starts.
    void publish(int id, int32_t value, int32_t min, int32_t max)
    {
        m_peerThread->run([&] {
            m_footControl->parameters.send(PARI::CParameterPtr(new PARI::CParameter(
                id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max))));
        });
        OXF::waitAllIdle();
    }

    // Cuts the log into items and sorts them. "result 1 to #1 =S" becomes " =S result 1 to #1",
    // whichever thread wrote first. With no lines the answer is empty, which leaves the bare "set
    // 1 40:" in a transcript.
    static std::string taken()
    {
        std::istringstream lines(CLog::take());
        std::vector<std::string> items;
        std::string word;
        std::string current;
        // CLog joins with blanks: the lines are "=S", "=F", "result s to #n", "param k=v".
        while (lines >> word)
        {
            // These words open a new item and any other word continues the current one: "param"
            // opens an item and "271=250" is added to it. A new kind of log line needs its first
            // word here, or it would be glued to the item before it.
            if (word == "=S" || word == "=F" || word == "result" || word.rfind("param", 0) == 0)
            {
                if (!current.empty())
                    items.push_back(current);
                current = word;
            }
            else
                current += " " + word;
        }
        // The loop stores an item when the next one begins, so the last item has to be stored
        // here.
        if (!current.empty())
            items.push_back(current);
        // "=" sorts before the letters, so the script's outcome stands first in its action: "=S
        // param 271=250".
        std::sort(items.begin(), items.end());
        std::string joined;
        for (const std::string& item : items)
            joined += " " + item;
        return joined;
    }

    std::unique_ptr<MSGITest::CTestThread> m_peerThread;
    std::unique_ptr<CPeer> m_peer;
    std::unique_ptr<CFootControl> m_footControl;
};

// Gives one XML field, for instance <State>1</State>. A bool argument widens to 0 or 1, which is
// how InRange, WaitState and Upper are written.
std::string number(const char* name, int64_t value)
{
    return std::string("<") + name + ">" + std::to_string(value) + "</" + name + ">";
}

// Value -1 accepts any value. TimeoutMs 0 decides at once on the state already known, and -1 waits
// without limit.
std::string get(int32_t state, int32_t value, int32_t timeoutMs)
{
    return element("CCmdMSSGet", number("State", state) + number("Value", value) +
                                     number("TimeoutMs", timeoutMs));
}

// With InRange the condition must hold for the whole TimeoutMs, so running out of time is the
// success. A matching value alone keeps it in range: wait(1, 40, true, 50) survives "set 3 40".
// Without InRange the arrival of the state is the failure, and TimeoutMs -1 then watches without
// end.
std::string wait(int32_t state, int32_t value, bool inRange, int32_t timeoutMs)
{
    return element("CCmdMSSWait", number("State", state) + number("Value", value) +
                                      number("InRange", inRange) + number("TimeoutMs", timeoutMs));
}

// The start is echoed as result 1 at once, and the Result state follows when the time is up. With
// WaitMs 200 and no limit that is 200 ms after the start; with TimeoutMs 100 it is already at 100
// ms. WaitState lets a stop before the start pass instead of failing the command.
std::string test(int32_t state, int32_t result, int32_t timeoutMs, int32_t waitMs,
                 bool waitState = false)
{
    return element("CCmdMSSTest", number("State", state) + number("Result", result) +
                                      number("TimeoutMs", timeoutMs) + number("WaitMs", waitMs) +
                                      number("WaitState", waitState));
}

std::string result(int32_t state)
{
    return element("CCmdMSSResult", number("State", state));
}

struct CCase
{
    const char* name;
    std::string commands;
    // The number of commands in the text beside it; rows that join two elements with + give 2.
    int count;
    std::vector<std::string> actions;
    const char* expected;
};

// Each row: a script, what the foot control does, and what the machine and the script's caller
// saw after each step. A session that has seen no set message counts as State 0, Value 0.
TEST_F(MSSICommands, TheCommandsWatchAndAnswerTheFootControlAsTheUpperShaftControlWould)
{
    // Rows do not inherit the foot control's state, because a new session starts from state 0.
    // wait(0, -1, true, 0) succeeds although the row before it ended with "set 1 5".
    const CCase cases[] = {
        {"get before any set message matches state 0", get(0, -1, 0), 1, {}, "start: =S"},
        {"get without time fails at once", get(1, -1, 0), 1, {}, "start: =F"},
        {"get waits for its value",
         get(1, 50, 500),
         1,
         {"set 1 40", "set 1 50"},
         "start: | set 1 40: | set 1 50: =S"},
        {"get times out",
         get(1, -1, 100),
         1,
         {"step 90", "step 10"},
         "start: | step 90: | step 10: =F"},
        {"wait in range holds its time",
         get(1, -1, -1) + wait(1, -1, true, 500),
         2,
         {"set 1 10", "set 1 20", "step 490", "step 10"},
         "start: | set 1 10: | set 1 20: | step 490: | step 10: =S"},
        {"wait in range fails at another state",
         get(1, -1, -1) + wait(1, -1, true, 500),
         2,
         {"set 1 10", "step 100", "set 3 10"},
         "start: | set 1 10: | step 100: | set 3 10: =F"},
        {"wait in range takes another state of its value",
         get(1, -1, -1) + wait(1, 40, true, 50),
         2,
         {"set 1 40", "set 3 40", "step 50"},
         "start: | set 1 40: | set 3 40: | step 50: =S"},
        {"wait out of range fails at its state",
         wait(1, -1, false, -1),
         1,
         {"set 3 5", "set 1 5"},
         "start: | set 3 5: | set 1 5: =F"},
        {"wait of no length succeeds at once", wait(0, -1, true, 0), 1, {}, "start: =S"},
        {"wait of no length fails on a violation", wait(0, -1, false, 0), 1, {}, "start: =F"},
        {"test without time waits 10 ms and answers then",
         test(1, 1, 0, 200),
         1,
         {"set 1 50", "step 10"},
         "start: | set 1 50: result 1 to #1 | step 10: =S result 1 to #1"},
        {"test without time and no start fails",
         test(1, 1, 0, 200),
         1,
         {"step 10"},
         "start: | step 10: =F"},
        {"test without limit answers WaitMs after the start",
         test(1, 8, -1, 200),
         1,
         {"step 5000", "set 1 50", "step 190", "step 10"},
         "start: | step 5000: | set 1 50: result 1 to #1 | step 190: | step 10: =S result 8 to #1"},
        {"test answers when its own time ends, not WaitMs after the start",
         test(1, 8, 100, 200),
         1,
         {"set 1 50", "step 90", "step 10"},
         "start: | set 1 50: result 1 to #1 | step 90: | step 10: =S result 8 to #1"},
        {"test with WaitMs 0 succeeds at the echo",
         test(1, 8, -1, 0),
         1,
         {"set 1 50"},
         "start: | set 1 50: =S result 1 to #1"},
        {"test fails at a stop before the start",
         test(1, 8, -1, 200),
         1,
         {"set 0 0"},
         "start: | set 0 0: =F"},
        {"test with WaitState passes over a stop",
         test(1, 8, -1, 200, true),
         1,
         {"set 0 0", "set 1 50", "step 200"},
         "start: | set 0 0: | set 1 50: result 1 to #2 | step 200: =S result 8 to #2"},
        {"result answers the later of two set messages",
         get(3, -1, -1) + result(0),
         2,
         {"set 1 50", "set 3 60"},
         "start: | set 1 50: | set 3 60: =S result 0 to #2"},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(play(c.commands, c.count, c.actions), c.expected);
        // Whatever a row still produces after its transcript is thrown away here, so it cannot
        // appear under the next row's "start:".
        OXF::waitAllIdle();
        CLog::take();
    }
}

// Lower minimum 0, corrections 0, upper maximum 1000, slider at 25 %: the lower end is set to a
// quarter of the range (250), the upper end to the maximum less that quarter (750).
TEST_F(MSSICommands, TheSliderCalibrationRequestsTheEndAtTheSlidersPosition)
{
    publish(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, 0, 0, 1000);
    publish(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, 0, 0, 1000);
    publish(PARI::TAV_SSU_SLIDER_POS, 25, 0, 100);
    const auto calibrate = [](bool upper) {
        return element("CCmdMSSCalibrationSlider", number("Upper", upper));
    };
    EXPECT_EQ(play(calibrate(false), 1, {}), "start: =S param 271=250");
    // The peer merely logged the first request, so both published corrections are still 0 and this
    // result does not depend on the line above: 1000 - 1000 x 25 / 100 = 750.
    EXPECT_EQ(play(calibrate(true), 1, {}), "start: =S param 272=750");

    // Lower end 600, upper end 1000 - 500: no range left.
    publish(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, 600, 0, 1000);
    publish(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, 500, 0, 1000);
    {
        // The braces end this capture before the second one below is created.
        CTraceCapture traces;
        // The transcript holds no "param" item: an empty range fails the command before a request
        // is sent.
        EXPECT_EQ(play(calibrate(true), 1, {}), "start: =F");
        EXPECT_NE(
            traces.take("CCmdMSSCalibrationSlider").find("the slider range 600..500 is empty"),
            std::string::npos);
    }

    // Forgetting drops the slider position too, and only the two corrections are published again.
    // The failure below is thus due to the missing position alone.
    PARI::CMsgPARParameterChanged::forgetLastParameters();
    publish(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, 0, 0, 1000);
    publish(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, 0, 0, 1000);
    CTraceCapture traces;
    EXPECT_EQ(play(calibrate(false), 1, {}), "start: =F");
    EXPECT_NE(
        traces.take("CCmdMSSCalibrationSlider").find("TAV_SSU_SLIDER_POS has no published value"),
        std::string::npos);
}

TEST_F(MSSICommands, TheLastSetMessageIsReadableFromAnyThread)
{
    send(6, 1);
    OXF::waitAllIdle();
    EXPECT_EQ(CMsgMSSSet::getLastState(), 6);
    EXPECT_EQ(CMsgMSSSet::getLastValue(), 1u);
    // The value lies above 2147483647, so a signed 32-bit step on the way would turn it negative.
    send(3, 4000000000u);
    OXF::waitAllIdle();
    EXPECT_EQ(CMsgMSSSet::getLastState(), 3);
    EXPECT_EQ(CMsgMSSSet::getLastValue(), 4000000000u) << "Value is unsigned 32-bit";
}

// The caller of a command run outside a script.
class CCaller : public CMDI::ICmdCB
{
public:
    explicit CCaller(OMThread* thread) : m_thread(thread) {}
    OMThread* getThread() override { return m_thread; }
    // Uses the same marks as a script's end, so a call to the destroyed command's caller would be
    // visible in the log.
    void cmdFailed() override { CLog::add("=F"); }
    void cmdSuccessful() override { CLog::add("=S"); }

private:
    OMThread* m_thread;
};

// A waiting command destroyed while its session lives on is no longer the context's callback:
// the next set message reaches only the context.
TEST_F(MSSICommands, ACommandDestroyedBeforeItsSessionIsNeverCalledAgain)
{
    std::unique_ptr<CMDI::CCmdSession> session;
    std::unique_ptr<CCaller> caller;
    // A plain pointer, because the test itself decides when the command dies: after it has begun
    // to wait and before its session goes.
    CCmdMSSGet* command = nullptr;
    m_thread->run([&] {
        session = std::make_unique<CMDI::CCmdSession>(m_thread->get(), nullptr);
        caller = std::make_unique<CCaller>(m_thread->get());
        command = new CCmdMSSGet();
        // State 1 has not been seen and the time is unlimited, so the command stays waiting after
        // execute() and cannot finish by itself.
        const std::string xml = "<OBJECT><CCmdMSSGet ID=\"0\">" + number("State", 1) +
                                number("Value", -1) + number("TimeoutMs", -1) +
                                "</CCmdMSSGet></OBJECT>";
        SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
        SERI::CXmlScanner scanner(reader);
        // Scanner and streamer work on the same reader, so the object's start has to be read
        // before the streamer reads the command's fields.
        ASSERT_TRUE(scanner.readObjectStart());
        SERI::CXML2ObjStreamer streamer(&reader, nullptr);
        streamer.readComplexType(*command);
        ASSERT_TRUE(streamer.isOk());
        command->initialize(session.get());
        command->execute(caller.get());
    });
    OXF::waitAllIdle();
    CMSSCmdContext* context = nullptr;
    m_thread->run([&] { context = &CMSSCmdContext::find(*session); });
    // The cast compares the interface pointer that the context holds, which with several base
    // classes can differ from the address of the command object.
    EXPECT_EQ(context->getCallback(), static_cast<IMSSCmdContextCB*>(command));
    m_thread->run([&] { delete command; });
    EXPECT_EQ(context->getCallback(), nullptr);
    // This message would complete the command if it still waited, since it asks for state 1 with
    // any value. The context must take the new state while the log stays empty.
    send(1, 7);
    OXF::waitAllIdle();
    EXPECT_EQ(context->getState(), 1);
    EXPECT_EQ(context->getValue(), 7);
    EXPECT_EQ(CLog::take(), "");
    // Caller and session end on the thread they were made on.
    m_thread->run([&] {
        caller.reset();
        session.reset();
    });
}

} // namespace
