// The exception manager on the virtual clock: the road of a thrown exception (drain request,
// handlers, fatal flag) for a table of exceptions, the drain pause, registration, the handler
// thread and order, handlers destroyed with exceptions queued, full handler queues, the memory
// and pool hooks, the script message, and a fatal exception stopping a booting system.
#include "EXMTestSupport.h"

#include "ExternalSource/PrecompiledHeader/CContainerPoolCollection.h"
#include "platform/oxf/OMOSEventFlag.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/EXMI/CMsgEXMThrowException.h"
#include "serialisation/EXMI/CReportCoalescer.h"
#include "serialisation/EXMI/CTAV_Abort.h"
#include "serialisation/EXMI/CTAV_DataError.h"
#include "serialisation/EXMI/CTAV_LowMemory.h"
#include "serialisation/EXMI/CTAV_MemoryPoolEmpty.h"
#include "serialisation/EXMI/CTAV_OutOfMemory.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/IAbortHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace
{

using EXMTest::CCountedException;
using EXMTest::CRecordingHandler;
using MSGITest::CTestThread;
using Entries = std::vector<std::string>;

class EXMManager : public EXMTest::CExmFixture
{
protected:
    // Deleting a started handler ends its automaton through an event on the handler's thread:
    // let that thread take it before the test tears the thread down.
    struct HandlerDeleter
    {
        OMThread* thread = nullptr;
        void operator()(CRecordingHandler* handler) const
        {
            delete handler;
            if (thread != nullptr)
                thread->waitIdle();
        }
    };
    using HandlerPtr = std::unique_ptr<CRecordingHandler, HandlerDeleter>;

    // A started and registered handler on its own thread.
    HandlerPtr makeHandler(CTestThread& thread)
    {
        HandlerPtr handler(nullptr, HandlerDeleter{thread.get()});
        thread.run([&] {
            handler.reset(new CRecordingHandler(thread.get()));
            EXPECT_TRUE(handler->start());
            handler->setRegistered(true);
        });
        OXF::waitAllIdle();
        return handler;
    }

    void throwAndSettle(EXMI::IException* exception)
    {
        manager().throwException(exception);
        OXF::waitAllIdle();
    }
};

struct CRoadCase
{
    const char* what;
    std::function<EXMI::IException*()> make;
    bool drain;
    const char* reaches;
    bool fatal;
};

class EXMManagerRoad : public EXMManager, public ::testing::WithParamInterface<CRoadCase>
{
};

TEST_P(EXMManagerRoad, DrainHandlersAndFatalFlagFollowIdAndSeverity)
{
    CTestThread thread("Handler", 0);
    auto handler = makeHandler(thread);
    throwAndSettle(GetParam().make());
    EXPECT_EQ(m_traceController.drains.load(), GetParam().drain ? 1 : 0);
    EXPECT_EQ(handler->entries(), Entries{GetParam().reaches});
    EXPECT_EQ(manager().hasFatalError(), GetParam().fatal);
    EXPECT_EQ(handler->wrongThread.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Exceptions, EXMManagerRoad,
    ::testing::Values(
        CRoadCase{"MainDriveBlocked", [] { return new EXMI::CTAV_MainDriveBlocked("blocked"); },
                  false, "blocked 28 blocked", false},
        CRoadCase{"Info", [] { return new EXMI::CTAV_Info("note", 0); }, true, "info 0 note",
                  false},
        CRoadCase{"LowMemory", [] { return new EXMI::CTAV_LowMemory(); }, true,
                  "generic 31 Low Memory. Please Save your Data and restart Machine", false},
        CRoadCase{"DataError", [] { return new EXMI::CTAV_DataError("bad", 1); }, true,
                  "generic 3 bad", false},
        CRoadCase{"QuietConditionViolation", [] { return new CCountedException(8, 1); }, false,
                  "generic 8 counted", false},
        CRoadCase{"FatalOutOfMemory", [] { return new EXMI::CTAV_OutOfMemory(); }, false,
                  "generic 9 Out Of Memory!", true},
        CRoadCase{"FatalAbort",
                  [] { return new EXMI::CTAV_Abort(0, "client", "EventQueue is Full!"); }, false,
                  "generic 1 EventQueue is Full!", true}),
    [](const ::testing::TestParamInfo<CRoadCase>& info) { return std::string(info.param.what); });

TEST_F(EXMManager, ThreeLoudExceptionsWithin100MsDrainOnceThenAgainAfterThePause)
{
    for (int i = 0; i < 3; ++i)
    {
        throwAndSettle(new EXMI::CTAV_DataError("loud", 1));
        OXF::stepMs(30);
    }
    EXPECT_EQ(m_traceController.drains.load(), 1);
    OXF::stepMs(400);
    throwAndSettle(new EXMI::CTAV_DataError("loud", 1));
    EXPECT_EQ(m_traceController.drains.load(), 1);
    OXF::stepMs(100);
    throwAndSettle(new EXMI::CTAV_DataError("loud", 1));
    EXPECT_EQ(m_traceController.drains.load(), 2);
}

TEST_F(EXMManager, HandlerRegisteredTwiceIsCalledOnceAndUnregisteringAStrangerChangesNothing)
{
    CTestThread thread("Handler", 0);
    auto handler = makeHandler(thread);
    manager().registerHandler(handler.get());
    CRecordingHandler stranger(thread.get());
    manager().unregisterHandler(&stranger);
    throwAndSettle(new EXMI::CTAV_Info("once", 0));
    EXPECT_EQ(handler->entries(), Entries{"info 0 once"});
    EXPECT_EQ(manager().getRegistrationServer()->getHandlerCount(), 1u);
}

TEST_F(EXMManager, HandlersReceiveOnTheirOwnThreadsInThrowOrder)
{
    CTestThread first("First", 0);
    CTestThread second("Second", 0);
    auto a = makeHandler(first);
    auto b = makeHandler(second);
    // Thrown from several threads one after the other.
    CTestThread thrower("Thrower", 0);
    for (int i = 0; i < 5; ++i)
        thrower.run([&, i] {
            manager().throwException(new EXMI::CTAV_Info(("n" + std::to_string(i)).c_str(), 0));
        });
    OXF::waitAllIdle();
    const Entries expected{"info 0 n0", "info 0 n1", "info 0 n2", "info 0 n3", "info 0 n4"};
    EXPECT_EQ(a->entries(), expected);
    EXPECT_EQ(b->entries(), expected);
    EXPECT_EQ(a->wrongThread.load() + b->wrongThread.load(), 0);
}

TEST_F(EXMManager, HandlerDestroyedWithExceptionsQueuedLetsEachGoOnceAndGetsNoneOfThem)
{
    CTestThread thread("Handler", 0);
    auto handler = makeHandler(thread);
    OMOSEventFlag release;
    thread.post([&] { release.wait(); });
    OXF::waitAllIdle();
    for (int i = 0; i < 3; ++i)
        manager().throwException(new CCountedException(3, 1));
    // The blocked thread holds the exceptions: wait for the manager only.
    manager().getThread()->waitIdle();
    EXPECT_EQ(CCountedException::living.load(), 3);
    // The thread is blocked here: it takes the automaton's end after the release below.
    handler.get_deleter().thread = nullptr;
    handler.reset();
    EXPECT_EQ(manager().getRegistrationServer()->getHandlerCount(), 0u);
    release.signal();
    OXF::waitAllIdle();
    EXPECT_EQ(CCountedException::living.load(), 0);
    // Later exceptions find no handler and go as well.
    throwAndSettle(new CCountedException(3, 1));
    EXPECT_EQ(CCountedException::living.load(), 0);
}

TEST_F(EXMManager, HandlerNeverStartedMayBeDestroyed)
{
    CTestThread thread("Handler", 0);
    thread.run([&] { CRecordingHandler handler(thread.get()); });
    OXF::waitAllIdle();
}

TEST_F(EXMManager, ExceptionsRefusedByAFullHandlerQueueAreKeptAndDeliveredInOrder)
{
    CTestThread thread("Small", 0, 3);
    auto handler = makeHandler(thread);
    OMOSEventFlag release;
    thread.post([&] { release.wait(); });
    OXF::waitAllIdle();
    for (int i = 0; i < 6; ++i)
        manager().throwException(new EXMI::CTAV_Info(std::to_string(i).c_str(), 0));
    manager().getThread()->waitIdle();
    EXPECT_GT(handler->getBacklogSize(), 0u);
    release.signal();
    OXF::waitAllIdle();
    EXPECT_EQ(handler->entries(),
              (Entries{"info 0 0", "info 0 1", "info 0 2", "info 0 3", "info 0 4", "info 0 5"}));
    EXPECT_EQ(handler->getBacklogSize(), 0u);
}

TEST_F(EXMManager, FatalExceptionSetsTheFatalFlagAndStillReachesTheHandlers)
{
    CTestThread thread("Handler", 0);
    auto handler = makeHandler(thread);
    EXPECT_FALSE(manager().hasFatalError());
    throwAndSettle(new EXMI::CTAV_Info("informative", 0));
    EXPECT_FALSE(manager().hasFatalError());
    throwAndSettle(new EXMI::CTAV_Info(EXMI::TAV_Abort, 2, "fatal"));
    EXPECT_TRUE(manager().hasFatalError());
    EXPECT_EQ(handler->entries(), (Entries{"info 0 informative", "info 1 fatal"}));
}

TEST_F(EXMManager, MemoryStatusTwiceBelowTheMarginThrowsOneOutOfMemory)
{
    CTestThread thread("Handler", 0);
    auto handler = makeHandler(thread);
    OSSI::MemoryHandler hook = OSSI::IOSServiceMGR::getMemoryHandler();
    ASSERT_NE(hook, nullptr);
    hook(1000, 5000);
    OXF::waitAllIdle();
    hook(1000, 5000);
    OXF::waitAllIdle();
    EXPECT_EQ(handler->entries(), Entries{"generic 9 Out Of Memory!"});
    EXPECT_TRUE(manager().hasFatalError());
}

TEST_F(EXMManager, InvalidContainerNodeSizeThrowsMemoryPoolEmptyNamingTheRequest)
{
    CTestThread thread("Handler", 0);
    auto handler = makeHandler(thread);
    CContainerPoolCollection::create();
    EXPECT_EQ(CContainerPoolCollection::allocate(1000), nullptr);
    CContainerPoolCollection::destroy();
    OXF::waitAllIdle();
    EXPECT_EQ(handler->entries(),
              Entries{"generic 10 Memory Pool empty: CContainerPoolCollection::allocate - invalid "
                      "size requested"});
    // The request got no block: fatal.
    EXPECT_TRUE(manager().hasFatalError());
}

TEST_F(EXMManager, APoolThatServesFromTheHeapIsToldByNameAndTheMachineGoesOn)
{
    CTestThread thread("Handler", 0);
    auto handler = makeHandler(thread);
    {
        // Two blocks, five requests: three come from the heap, told at the first.
        CMemoryPool pool(2, 16, "TwoBlockPool");
        std::vector<void*> blocks;
        for (int i = 0; i < 5; ++i)
            blocks.push_back(pool.allocate());
        EXPECT_EQ(pool.getHeapAllocationCount(), 3u);
        for (void* block : blocks)
            pool.deallocate(block);
    }
    OXF::waitAllIdle();
    EXPECT_EQ(handler->entries(), Entries{"generic 10 Memory Pool empty: TwoBlockPool"});
    EXPECT_FALSE(manager().hasFatalError());
}

TEST_F(EXMManager, ScriptMessageThrowsAnInformationExceptionWithItsId)
{
    EXMI::CMsgEXMThrowException::registerCreator();
    CTestThread thread("Handler", 0);
    auto handler = makeHandler(thread);
    CTestThread sender("Sender", 0);
    sender.run([] {
        EXMI::CMsgEXMThrowException::CMsgEXMThrowExceptionSender send;
        send.send(28, 1, std::string("from script"));
    });
    OXF::waitAllIdle();
    EXPECT_EQ(handler->entries(), Entries{"info 28 from script"});
    // Id 28 is quiet.
    EXPECT_EQ(m_traceController.drains.load(), 0);
}

class CAbortRecorder : public EXMI::IAbortHandler
{
public:
    void handleAbort(const std::vector<const char*>& messages) override
    {
        last.assign(messages.begin(), messages.end());
    }
    std::vector<std::string> last;
};

TEST_F(EXMManager, FatalErrorReportGoesToTheAbortHandlerOnlyWhileOneIsSet)
{
    CAbortRecorder recorder;
    manager().onFatalError();
    manager().setAbortHandler(&recorder);
    manager().onFatalError();
    EXPECT_EQ(recorder.last, (Entries{"!!! Fatal Error !!!"}));
    manager().clearAbortHandler();
    manager().onFatalError();
    EXPECT_EQ(recorder.last.size(), 1u);
}

TEST_F(EXMManager, AfterTerminationExceptionsReachNoHandlerAndAreReleased)
{
    CTestThread thread("Handler", 0);
    auto handler = makeHandler(thread);
    manager().doTerminate();
    OXF::waitAllIdle();
    throwAndSettle(new CCountedException(3, 1));
    EXPECT_TRUE(handler->entries().empty());
    EXPECT_EQ(CCountedException::living.load(), 0);
}

// A thousand reports thrown while the manager's thread is held: those that fit below the
// queue's reserve are handed on, the rest are counted (the first refusal said once); every
// report is one or the other, the queue keeps its reserve, and the manager goes on.
TEST_F(EXMManager, AFloodOfReportsIsHandedOnOrCountedAndTheQueueKeepsItsReserve)
{
    CTestThread thread("Handler", 0);
    auto handler = makeHandler(thread);
    OMThread* own = manager().getRegistrationServer()->getThread();
    MSGITest::CThreadRunner holder(own);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    holder.post([released] { released.wait(); });
    constexpr int kFlood = 1000;
    testing::internal::CaptureStderr();
    for (int i = 0; i < kFlood; ++i)
        manager().throwException(new CCountedException(3, 1));
    release.set_value();
    OXF::waitAllIdle();
    const std::string said = testing::internal::GetCapturedStderr();

    // The propagation events outgrow their pool of 64, which says so at its 1st, 10th and
    // 100th heap block: those reports take the same road.
    uint32_t handedOn = 0;
    for (const std::string& entry : handler->entries())
        handedOn += entry == "generic 3 counted" ? 1 : 0;
    const uint32_t refused = manager().getRefusedCount();
    EXPECT_GE(handedOn + refused, static_cast<uint32_t>(kFlood));
    EXPECT_LE(handedOn + refused, static_cast<uint32_t>(kFlood) + 3);
    EXPECT_GT(refused, 0u);
    EXPECT_LE(own->getHighWaterMark() + EXM::CExmMGR::QUEUE_RESERVE, own->getQueueSize());
    EXPECT_EQ(said.find("report dropped"), said.rfind("report dropped")) << said;
    EXPECT_NE(said.find("report dropped"), std::string::npos);
    EXPECT_EQ(m_traceController.drains.load(), 1) << "one drain request stood for the flood";
    EXPECT_EQ(CCountedException::living.load(), 0);

    throwAndSettle(new CCountedException(3, 1, "after"));
    EXPECT_EQ(handler->entries().back(), "generic 3 after");
}

// A thrower waits for its reports: the answer comes once the manager has handed on what was
// thrown before the request; with no running manager it comes at once.
TEST_F(EXMManager, AnAnswerComesOnceEverythingThrownBeforeIsHandedOn)
{
    struct evAnswer : OMEventOf<61002>
    {
    };
    class CAnswers : public OMReactive
    {
    public:
        using OMReactive::OMReactive;
        std::atomic<int> count{0};
        std::atomic<int> seenHandedOn{-1};
        std::function<int()> handedOn;

    protected:
        bool takeEvent(OMEvent& event) override
        {
            if (event.getId() != evAnswer::Id)
                return OMReactive::takeEvent(event);
            seenHandedOn = handedOn();
            ++count;
            return true;
        }
    };
    CTestThread thread("Waiter", 0);
    std::unique_ptr<CAnswers> answers;
    thread.run([&] {
        answers = std::make_unique<CAnswers>(thread.get());
        answers->setShouldDelete(false);
    });
    // The manager's own handler list is called on its thread before the answer goes.
    std::atomic<int> received{0};
    struct CCounting : EXMI::IExceptionHandler
    {
        explicit CCounting(std::atomic<int>& n) : received(n) {}
        void receiveException(EXMI::IException&) override { ++received; }
        std::atomic<int>& received;
    } counting(received);
    manager().registerHandler(&counting);
    answers->handedOn = [&] { return received.load(); };
    for (int i = 0; i < 5; ++i)
        manager().throwException(new CCountedException(3, 1));
    manager().notifyWhenHandedOn(answers.get(), new evAnswer());
    OXF::waitAllIdle();
    EXPECT_EQ(answers->count.load(), 1);
    EXPECT_EQ(answers->seenHandedOn.load(), 5);

    manager().doTerminate();
    OXF::waitAllIdle();
    manager().notifyWhenHandedOn(answers.get(), new evAnswer());
    OXF::waitAllIdle();
    EXPECT_EQ(answers->count.load(), 2) << "an ended manager answers all the same";
    manager().unregisterHandlerNow(&counting);
    thread.run([&] { answers.reset(); });
}

// The reports of one source: the first ones one by one, the rest in one summary that counts
// them, with the first held-back id and the highest severity; outside its scope a report goes
// straight on.
TEST_F(EXMManager, ACoalescerSaysTheFirstReportsAndCountsTheRestInOne)
{
    CTestThread thread("Handler", 0);
    auto handler = makeHandler(thread);
    {
        EXMI::CReportCoalescer reports("startupscripts.zip");
        {
            EXMI::CReportCoalescer::CScope scope(reports);
            for (int i = 0; i < 2000; ++i)
                EXMI::raiseException(
                    new CCountedException(i < 1000 ? 3 : 4, i == 1500 ? 2 : 1, "member"));
        }
        EXMI::raiseException(new CCountedException(5, 1, "elsewhere"));
        EXPECT_EQ(reports.getRaisedCount(), EXMI::CReportCoalescer::DefaultIndividually);
        EXPECT_EQ(reports.getHeldBackCount(), 1950u);
    }
    OXF::waitAllIdle();
    // Fifty reports at once outgrow the exception events' pool; the first test of a process to
    // do so also sees the pool's own once-told notice, which is not the coalescer's business.
    Entries entries = handler->entries();
    std::erase_if(entries, [](const std::string& e) {
        return e.find("Memory Pool empty: evEXMIException") != std::string::npos;
    });
    ASSERT_EQ(entries.size(), 52u) << ::testing::PrintToString(
        Entries(entries.begin() + std::min<size_t>(entries.size(), 49), entries.end()));
    EXPECT_EQ(entries[0], "generic 3 member");
    EXPECT_EQ(entries[49], "generic 3 member");
    EXPECT_EQ(entries[50], "generic 5 elsewhere");
    EXPECT_EQ(entries[51], "info 3 startupscripts.zip: \xE2\x80\xA6 and 1,950 more");
    EXPECT_EQ(CCountedException::living.load(), 0);
    EXPECT_TRUE(manager().hasFatalError()) << "the summary keeps the highest severity, 2";

    const std::pair<uint64_t, const char*> grouped[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1950, "1,950"}, {1234567, "1,234,567"}};
    for (const auto& [count, text] : grouped)
        EXPECT_EQ(EXMI::CReportCoalescer::groupThousands(count), text);
}

// The manager booted by the system manager: a fatal exception starts the system's fatal
// handling.
class EXMManagerInSystem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
        ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
        ASSERT_TRUE(OXF::start(true));
        THM::CThreadMGR::createInstance();
        SYM::CSystemMGR::createInstance();
        EXM::CExmMGR::create();
    }

    void TearDown() override
    {
        SYM::CSystemMGR::requestTermination();
        for (int tick = 0; tick < 1000 && !m_terminated; ++tick)
            OXF::stepTicks(1);
        if (m_waiter.joinable())
            m_waiter.join();
        THM::CThreadMGR::deleteInstance();
        OXF::end();
    }

    void boot()
    {
        SYM::CSystemMGR::postSubSystemsRegistered();
        m_waiter = std::thread([this] {
            SYM::CSystemMGR::waitUntilTerminated();
            m_terminated = true;
        });
        OXF::waitAllIdle();
    }

    std::atomic<bool> m_terminated{false};
    std::thread m_waiter;
};

TEST_F(EXMManagerInSystem, FatalExceptionStopsTheRunningSystem)
{
    EXMI::IExmMGR* exm = EXMI::IExmMGR::getInstance();
    ASSERT_NE(exm, nullptr);
    boot();
    EXPECT_TRUE(SYM::CSystemMGR::getInstance()->isIn("Started"));
    exm->throwException(new CCountedException(9, 2));
    OXF::waitAllIdle();
    EXPECT_TRUE(SYM::CSystemMGR::getInstance()->isIn("FatalErrorOccured"));
    EXPECT_TRUE(exm->hasFatalError());
    EXPECT_EQ(CCountedException::living.load(), 0);
}

} // namespace
