// The serial link to the stitch-regulator foot on a real "ASL" thread with a scripted UART
// device that calls back from a thread of its own, on the virtual clock: the events, the reader
// and writer, the retry rules of the command base and the command runner.
#include "stitch_regulator/ASL/ASLEvents.h"
#include "stitch_regulator/ASL/CCommandRunner.h"
#include "stitch_regulator/ASL/CUartDeviceCB.h"
#include "stitch_regulator/ASL/CZLTReader.h"
#include "stitch_regulator/ASL/CZLTWriter.h"
#include "stitch_regulator/ASL/CZltCommand.h"
#include "stitch_regulator/ASL/IZLTFootCB.h"
#include "stitch_regulator/ASL/IZltCommandExecutor.h"
#include "stitch_regulator/tests/ASLFakeUart.h"

#include "ExternalSource/tests/CMemoryPoolTestSupport.h"
#include "platform/oxf/OXF.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/IManagerCB.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/tests/EXMRecordingManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace ASL;
using asltest::CFakeUart;

// One log of everything the callers and the executor hear, in order.
class CLog
{
public:
    // Lines come from the ASL thread, where the callbacks run, while the test reads them from its
    // own thread, so both ends of the log take the lock.
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    // Swapping hands out the lines and empties the log in one locked step. An expectation that
    // follows therefore sees just what was heard since the previous take().
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        out.swap(m_lines);
        return out;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Turns the outcomes of a command into log lines that start with the caller's name, so a test with
// several commands can tell whose outcome came when. Commands get a plain pointer to it, so it has
// to outlive the command it was passed with.
class CCaller : public IZLTFootCB
{
public:
    CCaller(CLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void commandDone() override { m_log.add(m_name + " done"); }
    void commandFailed() override { m_log.add(m_name + " failed"); }
    void commandTimeout() override { m_log.add(m_name + " timeout"); }
    void resolutionIs(int value) override { m_log.add(m_name + " value " + std::to_string(value)); }

private:
    CLog& m_log;
    std::string m_name;
};

// A query: the letter, answered by the letter and one value byte.
class CQuery : public CZltCommand
{
public:
    CQuery(CZLTReader& reader, CZLTWriter& writer, char letter)
        : CZltCommand(reader, writer), m_request(letter)
    {
    }
    // Sends the letter as a one-byte request and asks for two reply bytes within 100 ms. The
    // method returns before the reply is there; the outcome comes later through onStreamRead() or
    // through the error and timeout paths of the base class. A repetition enters here again with
    // the same callback and executor.
    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override
    {
        begin(callback, executor);
        exchange(&m_request, 1, m_reply, 2, 100);
    }
    void onStreamRead() override { checkReply(); }
    void checkReply() override
    {
        // A reply belongs to this query if it echoes the letter: 'Q' accepts "Q\x07" as value 7,
        // while "X1" is rejected. The rejected path returns without finish(), because the base
        // class still has to decide between a repetition and a final failure.
        if (m_reply[0] != m_request)
        {
            onReplyError("CQuery", m_reply[0]);
            return;
        }
        // A command may run without a caller. The value and the outcome are then skipped, but
        // finish() below still runs, so the executor hears of the end in both cases.
        if (getCaller() != nullptr)
        {
            getCaller()->resolutionIs(m_reply[1]);
            getCaller()->commandDone();
        }
        // Comes after the caller's callbacks, which gives the order the tests expect: "caller
        // done" first, "executor end" second. A command added from within commandDone() is thus
        // queued before this one has ended.
        finish();
    }

private:
    char m_request;
    // A member and not a local of execute(), since the reply bytes arrive after that method has
    // returned.
    char m_reply[2] = {};
};

// An executor that logs what it hears and runs a command again as the runner does: later, on
// the thread's queue.
class CRetryingExecutor : public IZltCommandExecutor
{
public:
    CRetryingExecutor(CLog& log, MSGITest::CTestThread& thread) : m_log(log), m_thread(thread) {}
    void onCommandExecuted(CZltCommand*) override { m_log.add("executor end"); }
    // Posts the repetition instead of calling execute() here, so the command is not started again
    // from inside its own error handling. The posted call holds plain pointers to the command and
    // to this executor; TearDown() settles before it destroys either.
    void onCommandFailed(CZltCommand* command, IZLTFootCB* callback) override
    {
        m_log.add("executor retry failed");
        m_thread.post([this, command, callback] { command->execute(callback, this); });
    }
    void onCommandTimeout(CZltCommand* command, IZLTFootCB* callback) override
    {
        m_log.add("executor retry timeout");
        m_thread.post([this, command, callback] { command->execute(callback, this); });
    }

private:
    CLog& m_log;
    MSGITest::CTestThread& m_thread;
};

// Stands in for a command when a test drives the reader directly, so the reader's raw reports can
// be checked without the retry rules of the command base.
class CReaderCB : public IZLTReaderCB
{
public:
    explicit CReaderCB(CLog& log) : m_log(log) {}
    void onStreamRead() override { m_log.add("read"); }
    void onTimeout() override { m_log.add("timeout"); }
    // The flag tells whether the reader still allows a repetition: "retry" below its limit,
    // "final" once the limit is used up.
    void onStreamError(bool retry) override
    {
        m_log.add(std::string("error ") + (retry ? "retry" : "final"));
    }

private:
    CLog& m_log;
};

// The flags are atomic because the step can complete on the ASL thread while the test thread reads
// them.
class CStepRecorder : public SYMI::IManagerCB
{
public:
    void onDone() override { done = true; }
    void onFatalError() override { failed = true; }
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
};

const std::string PARITY = "Error: ZLT Serial Interface: IOPI::IUartDeviceCB::eError_Parity!";

// Builds the whole link for each test: reader, writer and runner living on one ASL thread, with
// the fake UART below them. Tests touch these objects through asl->run(), so the access happens on
// the thread that owns them, and call settle() before they look at the results.
class ASLFootLink : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        // The threadsafe style starts the test program afresh for a death test instead of
        // continuing in a bare fork. That matters here because several threads are already running
        // when the death test begins.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        CMessagingFixture::SetUp();
        asl = std::make_unique<MSGITest::CTestThread>("ASL", 11);
        asl->run([this] {
            writer = std::make_unique<CZLTWriter>(asl->get());
            reader = std::make_unique<CZLTReader>(asl->get());
            runner = std::make_unique<CCommandRunner>(asl->get());
            // Needs the reader and the writer, to which it passes the device's callbacks, and so
            // is created after both.
            deviceCB = std::make_unique<CUartDeviceCB>(*reader, *writer);
            ASSERT_TRUE(uart.setUartDeviceCB(deviceCB.get()));
            writer->setUartDevice(&uart);
            reader->setUartDevice(&uart);
            // With a limit of 2, two stream errors in a row are reported as retryable and the
            // third as final. The expected lists in the stream error tests depend on this number.
            reader->setStreamErrorRetryLimit(2);
            writer->start(SYMI::CStepTokenPtr());
            reader->start(SYMI::CStepTokenPtr());
            runner->start(SYMI::CStepTokenPtr());
            executor = std::make_unique<CRetryingExecutor>(log, *asl);
            // The order has to match the string in query(), which turns a letter into an index of
            // this vector.
            for (char letter : {'A', 'B', 'C', 'D', 'Q'})
                queries.push_back(std::make_unique<CQuery>(*reader, *writer, letter));
        });
    }
    // Takes the link down from the outside in: first let everything run dry, then cut off the
    // device, then destroy the objects on their own thread, and last end that thread.
    void TearDown() override
    {
        settle();
        // After the callback is removed, waitIdle() lets a call already under way on the device's
        // thread finish. Without this pair such a call could reach deviceCB after its reset below.
        uart.setUartDeviceCB(nullptr);
        uart.waitIdle();
        asl->run([this] {
            // Users go before what they use: the queries and deviceCB hold references to the
            // reader and the writer, so these two are the last to be reset.
            queries.clear();
            executor.reset();
            runner.reset();
            deviceCB.reset();
            reader.reset();
            writer.reset();
        });
        asl.reset();
        CMessagingFixture::TearDown();
    }

    // Until neither the device's thread nor the framework's threads have anything left to do.
    void settle()
    {
        // One pass is not enough, because the two sides feed each other: a device callback queues
        // an event, and handling that event may write to the device again. The bound of 100 rounds
        // turns an endless exchange into a test failure instead of a hang.
        for (int round = 0; round < 100; ++round)
        {
            const uint64_t before = uart.waitIdle();
            OXF::waitAllIdle();
            // The same count before and after the framework's threads went idle means that they
            // gave the device nothing new to do, so both sides are at rest together.
            if (uart.waitIdle() == before)
                return;
        }
        FAIL() << "the link did not settle";
    }
    // Moves the virtual time on by the reply timeout (100 ms) and settles.
    void elapse(int ms = 100)
    {
        // One tick is 10 ms of virtual time: the default of 100 ms gives 10 ticks and 300 ms gives
        // 30. The division drops remainders, so a value below 10 does not move the clock.
        OXF::stepTicks(static_cast<uint32_t>(ms / 10));
        settle();
    }
    // Maps the letter to its place in the vector, for example 'Q' to index 4. Just the five
    // letters created in SetUp() are valid; there is no check for others.
    CQuery& query(char letter) { return *queries[std::string("ABCDQ").find(letter)]; }

    CFakeUart uart;
    CLog log;
    EXMTest::CRecordingExm exceptions;
    std::unique_ptr<MSGITest::CTestThread> asl;
    std::unique_ptr<CZLTWriter> writer;
    std::unique_ptr<CZLTReader> reader;
    std::unique_ptr<CCommandRunner> runner;
    std::unique_ptr<CUartDeviceCB> deviceCB;
    std::unique_ptr<CRetryingExecutor> executor;
    std::vector<std::unique_ptr<CQuery>> queries;
};

// ---- the command base ----

TEST_F(ASLFootLink, AWrongFirstByteThreeTimesFailsOnceAfterTwoRepetitionsEachAfterAReset)
{
    // None of the three replies starts with 'Q', so the first attempt and both repetitions are
    // rejected.
    uart.script({CFakeUart::reply("X1"), CFakeUart::reply("X2"), CFakeUart::reply("X3")});
    CCaller caller(log, "caller");
    // Runs the command past the runner, with the logging executor, so that the repetitions show up
    // in the log.
    asl->run([&] { query('Q').execute(&caller, executor.get()); });
    settle();
    // 51 is the hex code of 'Q'. The third rejection is followed by a reset too, although no
    // further request comes after it.
    EXPECT_EQ(uart.line(), (std::vector<std::string>{"write 51", "reset", "write 51", "reset",
                                                     "write 51", "reset"}));
    EXPECT_EQ(log.take(),
              (std::vector<std::string>{"executor retry failed", "executor retry failed",
                                        "caller failed", "executor end"}))
        << "the caller hears the outcome before the executor hears the end";
}

TEST_F(ASLFootLink, TwoTimeoutsThenAGoodReplyGiveTheValueAndTheCountersStartAgain)
{
    uart.script({CFakeUart::silence(), CFakeUart::silence(), CFakeUart::reply("Q\x07")});
    CCaller caller(log, "caller");
    // Here the runner is the executor. It repeats the command itself, so the log holds the
    // caller's lines and no "executor" lines.
    asl->run([&] { runner->addToCmdList(&query('Q'), &caller); });
    settle();
    // Each call lets one reply timeout expire, one for each silent step of the script. The request
    // that follows the second one gets the good reply.
    elapse();
    elapse();
    // Each timeout resets the device twice (the reader, then the command) before the next
    // request.
    EXPECT_EQ(uart.line(), (std::vector<std::string>{"write 51", "reset", "reset", "write 51",
                                                     "reset", "reset", "write 51"}));
    EXPECT_EQ(log.take(), (std::vector<std::string>{"caller value 7", "caller done"}));
    // Success leaves the counter as it was. It is back at 0 after the next run through the runner,
    // which the end of this test checks.
    asl->run([&] { EXPECT_EQ(query('Q').getTimeoutRetries(), 2); });

    uart.script({CFakeUart::reply("Q\x08")});
    asl->run([&] { runner->addToCmdList(&query('Q'), &caller); });
    settle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"caller value 8", "caller done"}));
    asl->run([&] { EXPECT_EQ(query('Q').getTimeoutRetries(), 0); });
}

TEST_F(ASLFootLink, RejectedRepliesAndTimeoutsCountApartAndStreamErrorsNotAtAll)
{
    // One row of the table: the device's script, how many reply timeouts have to expire for it to
    // play out, and the lines expected in the log.
    struct SCase
    {
        const char* name;
        std::vector<CFakeUart::SStep> script;
        int timeouts;
        std::vector<std::string> heard;
    };
    // The rows run on the same link and in this order, so state in the reader carries over from
    // one to the next. Moving or inserting a row with stream errors changes which error is the
    // final one.
    const std::vector<SCase> cases = {
        {"a timeout after two rejected replies is still repeated",
         {CFakeUart::reply("X1"), CFakeUart::reply("X2"), CFakeUart::silence(),
          CFakeUart::reply("Q\x05")},
         1,
         {"executor retry failed", "executor retry failed", "executor retry timeout",
          "caller value 5", "caller done", "executor end"}},
        {"two retryable stream errors use no counter",
         {CFakeUart::error(1), CFakeUart::error(1), CFakeUart::reply("Q\x06")},
         0,
         {"executor retry failed", "executor retry failed", "caller value 6", "caller done",
          "executor end"}},
        // The reader's count is shared by all commands: it stands at 2 after the case before,
        // so the next error is final (and clears it).
        {"the reader's limit ends the repetitions",
         {CFakeUart::error(2)},
         0,
         {"caller failed", "executor end"}},
    };
    CCaller caller(log, "caller");
    for (const SCase& c : cases)
    {
        uart.script(c.script);
        asl->run([&] {
            // These runs bypass the runner, so the counters are cleared by hand. Otherwise the two
            // rejections of the first row would still be counted in the second, which expects 0.
            query('Q').resetRetryCounters();
            query('Q').execute(&caller, executor.get());
        });
        settle();
        for (int i = 0; i < c.timeouts; ++i)
            elapse();
        EXPECT_EQ(log.take(), c.heard) << c.name;
        asl->run([&] {
            // The first letter of the name picks the expectation: the first row alone starts with
            // 'a' and has two rejected replies. A new or renamed row has to keep to this.
            EXPECT_EQ(query('Q').getReplyErrorRetries(), c.name[0] == 'a' ? 2 : 0) << c.name;
        });
    }
}

// ---- the reader ----

TEST_F(ASLFootLink, WithTheLimitTwoThreeErrorsAreRetryRetryFinalAndTheFourthRetryAgain)
{
    CReaderCB callback(log);
    char buffer[2] = {};
    for (int i = 0; i < 4; ++i)
    {
        // The settle() after it makes sure that the read is pending before the error is raised, so
        // the error is reported to the callback.
        asl->run([&] { reader->read(buffer, 2, &callback); });
        settle();
        uart.raiseError(IOPI::IUartDeviceCB::eError_Parity);
        settle();
    }
    EXPECT_EQ(log.take(), (std::vector<std::string>{"error retry", "error retry", "error final",
                                                    "error retry"}));
    // The third entry differs from the others in its id, matching the "error final" in the log;
    // the text is the same for all four.
    EXPECT_EQ(exceptions.thrownWithIds(),
              (std::vector<std::string>{"2/0 " + PARITY, "2/0 " + PARITY, "2/1 " + PARITY,
                                        "2/0 " + PARITY}));
    EXPECT_EQ(uart.line(), (std::vector<std::string>{"reset", "reset", "reset", "reset"}));
}

TEST_F(ASLFootLink, UnknownCodesAndErrorsWithoutAReadAreHandledAsTheReaderReportsThem)
{
    // No read is pending and 9 is not a code with a name of its own. The error is still reported
    // under the eError_None text, resets the device and counts towards the limit.
    uart.raiseError(9);
    settle();
    EXPECT_EQ(exceptions.thrown(),
              (std::vector<std::string>{
                  "0 Error: ZLT Serial Interface: IOPI::IUartDeviceCB::eError_None!"}));
    EXPECT_EQ(uart.line(), std::vector<std::string>{"reset"});
    asl->run([&] { EXPECT_EQ(reader->getStreamErrorCount(), 1); });
    EXPECT_STREQ(CZLTReader::errorName(5), "IOPI::IUartDeviceCB::eError_BufferOverflow!");
    EXPECT_STREQ(CZLTReader::errorName(-1), "IOPI::IUartDeviceCB::eError_None!");
}

TEST_F(ASLFootLink, AReplyAfterTheTimeoutAndAResetWhileReadingAreNotToldToTheCommand)
{
    CReaderCB callback(log);
    char buffer[2] = {};
    asl->run([&] { reader->read(buffer, 2, &callback); });
    settle();
    elapse();
    EXPECT_EQ(log.take(), std::vector<std::string>{"timeout"});
    // Plays the late reply by calling the reader's entry point directly. The read has already
    // ended with its timeout, so the callback must not hear a second outcome.
    asl->run([&] { reader->onStreamReceived(); });
    settle();
    EXPECT_EQ(log.take(), std::vector<std::string>{}) << "the reply after the timeout";

    // Both calls sit in one run(), so the reset follows the read with no virtual time in between
    // and the reply timer cannot have expired.
    asl->run([&] {
        reader->read(buffer, 2, &callback);
        reader->resetUartDevice();
    });
    settle();
    // Three times the reply timeout; a timer that was still running would have logged "timeout" by
    // now.
    elapse(300);
    EXPECT_EQ(log.take(), std::vector<std::string>{}) << "the reset stopped the timer";
    asl->run([&] { EXPECT_STREQ(reader->getCurrentLeaf()->getName(), "idle"); });
}

// ---- the runner ----

TEST_F(ASLFootLink, CommandsRunOneAtATimeInOrderAndOneAddedFromACallbackLandsBehind)
{
    class CAdding : public CCaller
    {
    public:
        CAdding(CLog& log, CCommandRunner& runner, CZltCommand& next, IZLTFootCB& nextCaller)
            : CCaller(log, "A"), m_runner(runner), m_next(next), m_nextCaller(nextCaller)
        {
        }
        // Logs first and then adds the next command while A is still inside its own reply
        // handling, before its finish(). B and C are already waiting, so D comes fourth.
        void commandDone() override
        {
            CCaller::commandDone();
            m_runner.addToCmdList(&m_next, &m_nextCaller);
        }

    private:
        CCommandRunner& m_runner;
        CZltCommand& m_next;
        IZLTFootCB& m_nextCaller;
    };
    CCaller b(log, "B"), c(log, "C"), d(log, "D");
    CAdding a(log, *runner, query('D'), d);
    uart.script({CFakeUart::reply("A\x01"), CFakeUart::reply("B\x02"), CFakeUart::reply("C\x03"),
                 CFakeUart::reply("D\x04")});
    // All three are added in one run(), which keeps the ASL thread busy until B and C are queued.
    // A's reply can therefore not be handled before they are in the list.
    asl->run([&] {
        runner->addToCmdList(&query('A'), &a);
        runner->addToCmdList(&query('B'), &b);
        runner->addToCmdList(&query('C'), &c);
    });
    settle();
    EXPECT_EQ(uart.line(),
              (std::vector<std::string>{"write 41", "write 42", "write 43", "write 44"}));
    EXPECT_EQ(log.take(), (std::vector<std::string>{"A value 1", "A done", "B value 2", "B done",
                                                    "C value 3", "C done", "D value 4", "D done"}));
}

// The fault the command in each end event mends: a cancelled command's late report ended the
// next command early and reached its caller as a second outcome.
TEST_F(ASLFootLink, ACancelledCommandsLateReplyReachesNobodyAndTheNextRunsToItsOwnEnd)
{
    CCaller a(log, "A"), b(log, "B");
    // One silent step for each command. The replies are sent by hand with deliverLate(), which
    // lets the test choose the moment; as the virtual clock stands still, no timeout gets in
    // between.
    uart.script({CFakeUart::silence(), CFakeUart::silence()});
    asl->run([&] { runner->addToCmdList(&query('A'), &a); });
    settle();

    // A's reply comes right behind the cancel.
    asl->run([&] { runner->deleteLastCommands(); });
    uart.deliverLate("A\x01");
    settle();
    EXPECT_EQ(log.take(), std::vector<std::string>{}) << "A's outcome reaches nobody";

    asl->run([&] { runner->addToCmdList(&query('B'), &b); });
    settle();
    asl->run([&] { EXPECT_EQ(runner->getExecuting(), &query('B')); });
    // A's end, as it would come if it had been queued before the cancel.
    asl->run([&] { runner->onCommandExecuted(&query('A')); });
    // The runner compares the command in the report with the one it is executing. The report names
    // A while B runs, so it changes nothing.
    settle();
    asl->run([&] { EXPECT_EQ(runner->getExecuting(), &query('B')) << "B still runs"; });

    uart.deliverLate("B\x09");
    settle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"B value 9", "B done"}));
    asl->run([&] { EXPECT_EQ(runner->getExecuting(), nullptr); });
    // One request for each command and no reset: neither the cancel nor the late reply touched the
    // line.
    EXPECT_EQ(uart.line(), (std::vector<std::string>{"write 41", "write 42"}));
}

TEST_F(ASLFootLink, ACancelWhileIdleIsIgnoredAndACommandAddedAfterACancelStartsAtOnce)
{
    CCaller a(log, "A");
    uart.script({CFakeUart::reply("A\x01")});
    // Cancel and add are queued back to back. If the idle runner kept the cancel for later, it
    // would hit A, and the log would stay empty.
    asl->run([&] {
        runner->deleteLastCommands();
        runner->addToCmdList(&query('A'), &a);
    });
    settle();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"A value 1", "A done"}));
}

TEST_F(ASLFootLink, ASeventeenthWaitingCommandIsABrokenInvariant)
{
    CCaller a(log, "A");
    // The statement runs in a child process, so the runner of this process never gets the 18
    // commands and TearDown() finds a working link. The settle() inside gives the child's ASL
    // thread the time to handle them and reach the broken invariant.
    EXPECT_DEATH(
        {
            asl->run([&] {
                // The first command is taken up for execution and gets no reply, so the other 17
                // have to wait, one more than the 16 that fit. The same command may be in the list
                // many times.
                for (int i = 0; i < 18; ++i)
                    runner->addToCmdList(&query('A'), &a);
            });
            settle();
        },
        "17th foot command");
}

TEST_F(ASLFootLink, ATerminationStepCompletesOnlyOnceEveryStatechartTookItsEvent)
{
    CStepRecorder step;
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    // Blocks the ASL thread, so the termination events stay in its queue until the gate opens. The
    // future is shared because the posted lambda keeps a copy of its own.
    asl->post([open] { open.wait(); });
    {
        // The inner block ends the test's own hold on the token. What remains are the references
        // that went with the three requests, so the step is completed by the statecharts and not
        // held open by this function.
        SYMI::CStepTokenPtr token(new SYMI::CStepToken(&step));
        writer->prepareTerminate(token);
        reader->prepareTerminate(token);
        runner->prepareTerminate(token);
    }
    EXPECT_FALSE(step.done.load());
    gate.set_value();
    settle();
    EXPECT_TRUE(step.done.load());
    EXPECT_FALSE(step.failed.load());

    // Nothing runs afterwards.
    CCaller a(log, "A");
    // The reply is ready, so an empty line afterwards shows that the request was not sent, not
    // that the answer was lacking.
    uart.script({CFakeUart::reply("A\x01")});
    asl->run([&] { runner->addToCmdList(&query('A'), &a); });
    settle();
    EXPECT_EQ(uart.line(), std::vector<std::string>{});
    EXPECT_EQ(log.take(), std::vector<std::string>{});
    asl->run([&] {
        EXPECT_STREQ(runner->getCurrentLeaf()->getName(), "terminationPrepared");
        EXPECT_STREQ(reader->getCurrentLeaf()->getName(), "terminationPrepared");
        EXPECT_STREQ(writer->getCurrentLeaf()->getName(), "terminationPrepared");
    });
}

// ---- the events ----

template <class E> std::unique_ptr<OMEvent> make()
{
    // Uses the default constructor, so an event with parameters needs default values to be listed
    // below.
    return std::unique_ptr<OMEvent>(new E());
}

TEST(ASLEvents, EachClassAnswersToItsOwnIdOnlyAndTheIdsAre8201To8240)
{
    // These are plain tests without the fixture's SetUp(), so the service manager is installed
    // here before the first event is created.
    OSSWin32::COSServiceMGR::installDefault();
    std::vector<std::unique_ptr<OMEvent>> all;
    // The order is the order of the ids: the event at index i must have id 8201 + i, so evASLRead
    // at index 4 has 8205. An event put in the middle shifts the expected id of all that follow.
    all.push_back(make<evASLStartSewing>());
    all.push_back(make<evASLStopSewing>());
    all.push_back(make<evASLOnStreamReceived>());
    all.push_back(make<evASLOnStreamSent>());
    all.push_back(make<evASLRead>());
    all.push_back(make<evASLWrite>());
    all.push_back(make<evASLOnCommandExecuted>());
    all.push_back(make<evASLExecuteCommand>());
    all.push_back(make<evASLAddToCmdList>());
    all.push_back(make<evASLDoPrepareTerminate>());
    all.push_back(make<evASLCommandDone>());
    all.push_back(make<evASLCommandFailed>());
    all.push_back(make<evASLModeIs>());
    all.push_back(make<evASLCommandTimeout>());
    all.push_back(make<evASLApplicationStarted>());
    all.push_back(make<evASLOnRunToPositionDone>());
    all.push_back(make<evASLFabricNotMoved>());
    all.push_back(make<evASLTestZltSensor>());
    all.push_back(make<evASLDoPrepareModeChange>());
    all.push_back(make<evASLResolutionIs>());
    all.push_back(make<evASLxyDataIs>());
    all.push_back(make<evASLDoStopTestZltSensor>());
    all.push_back(make<evASLOnCommandTimeout>());
    all.push_back(make<evASLOnCommandFailed>());
    all.push_back(make<evASLLedIsOn>());
    all.push_back(make<evASLDownloadIsNecessary>());
    all.push_back(make<evASLDoStart>());
    all.push_back(make<evASLdoStartDownload>());
    all.push_back(make<evASLStartZLTTest>());
    all.push_back(make<evASLDoEnterStitchRegulatorMode>());
    all.push_back(make<evASLMainDriveBlocked>());
    all.push_back(make<evASLStreamErrorOccurred>());
    all.push_back(make<evASLResetUartDevice>());
    all.push_back(make<evASLGetMode>());
    all.push_back(make<evASLSetSecuringStitches>());
    all.push_back(make<evASLTimeElapsed>());
    all.push_back(make<evASLOnCommandCancelled>());
    all.push_back(make<evASLCheckResult>());
    all.push_back(make<evASLDownloadFailed>());
    all.push_back(make<evASLSystemModeChanged>());
    all.push_back(make<evASLDoServiceDownload>());
    ASSERT_EQ(all.size(), 41u);
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        EXPECT_EQ(all[i]->getId(), 8201 + i);
        // The range goes one id beyond the list on both sides, so an event that also answers to a
        // neighbouring id is noticed at the ends too.
        for (uint16_t id = 8200; id <= 8242; ++id)
            EXPECT_EQ(all[i]->isTypeOf(id), id == 8201 + i) << i << " " << id;
    }
}

// Global because the pool handler is a plain function pointer and has no place for a pointer to
// the test's own data.
std::vector<std::string> g_emptyPools;
void recordEmptyPool(const char* name, int)
{
    g_emptyPools.emplace_back(name);
}

TEST(ASLEvents, AnEventBeyondItsPoolComesFromTheHeapAndThePoolIsNamed)
{
    OSSWin32::COSServiceMGR::installDefault();
    // The handler is shared by all pools of the process, so the previous one is kept and put back
    // at the end for the tests that follow.
    const CMemoryPool::PoolHandler before = CMemoryPool::getPoolEmptyHandler();
    CMemoryPool::setPoolEmptyHandler(&recordEmptyPool);
    // The vector outlives the test, so a repeat in the same process would otherwise find the names
    // from the run before.
    g_emptyPools.clear();
    struct SCase
    {
        CMemoryPool& pool;
        std::function<OMEvent*()> make;
        int blocks;
    };
    const SCase cases[] = {
        {evASLDoStart::getMemoryPool(), [] { return new evASLDoStart; }, 8},
        {evASLStreamErrorOccurred::getMemoryPool(), [] { return new evASLStreamErrorOccurred(1); },
         16},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(c.pool.getCount(), c.blocks) << c.pool.getName();
        // A repeat of this test finds the heap blocks of the runs before.
        CMemoryPoolTest::bringToOneBeforeTheNextReport(c.pool);
        const uint32_t heapBefore = c.pool.getHeapAllocationCount();
        // Holds the events until the end of the round. If they were deleted at once, their blocks
        // would go back to the pool and it would never run empty.
        std::vector<std::unique_ptr<OMEvent>> live;
        // Starts at the number of blocks already in use and goes one past the last block. With 8
        // blocks and 2 in use it creates 7 events: six fill the pool and the seventh comes from
        // the heap.
        for (int i = c.pool.getUsedCount(); i <= c.blocks; ++i)
            live.emplace_back(c.make());
        EXPECT_EQ(c.pool.getHeapAllocationCount(), heapBefore + 1) << c.pool.getName();
    }
    CMemoryPool::setPoolEmptyHandler(before);
    // One name for each pool, in the order of the cases: the handler was called once for the
    // single event that found its pool empty.
    EXPECT_EQ(g_emptyPools, (std::vector<std::string>{"evASLDoStart", "evASLStreamErrorOccurred"}));
}

} // namespace
