/*
 * Runs CUUIWinThread with an adapter that needs no real window and compares what happens, line by
 * line, in a shared Trace. The thread calls the adapter's window loop, whose presentation manager
 * takes kit messages while framework events are served between them; both leave lines in the same
 * trace, so their order can be checked. Work on the thread's message queue is sent there through
 * WinThreadPeer::run. A test has to call OXF::waitAllIdle before it reads the results, because the
 * sending calls return early.
 */
#include "ui_framework/UUII/CUUIWinThread.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUII/CUUIWinThreadHolder.h"
#include "ui_framework/UUII/IUUIMGR.h"
#include "ui_framework/UUII/IUUIWinMsgAdapter.h"

#include "platform/oxf/OXF.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/SYMI/CStepToken.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <thread>

using namespace UUII;

namespace uuiitest
{

// Written on the window thread and read on the test's thread, hence the mutex around both methods.
class Trace
{
public:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Hands out the lines and leaves the list empty, so each check sees just what was added
        // since the previous one.
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Receives the outcome of a step. The flags are atomic because a step may finish on the window
// thread, and the object must live until its token is done.
struct StepResult : SYMI::IManagerCB
{
    void onDone() override { done = true; }
    void onFatalError() override { failed = true; }
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
};

// The presentation manager of the recording adapter: writes every message it gets.
class RecordingPM : public PegPresentationManager
{
public:
    RecordingPM(Trace& trace) : PegPresentationManager(PegRect(0, 0, 319, 240)), m_trace(trace) {}
    int message(const PegMessage& msg) override
    {
        // Gives type and param, as in "peg 32:97"; a pointer move also gets its position, as in
        // "peg 9:0 @5,6".
        std::string line = "peg " + std::to_string(msg.type) + ":" + std::to_string(msg.param);
        if (msg.type == UIF::ePegMsgPointerMove)
            line += " @" + std::to_string(msg.data[0]) + "," + std::to_string(msg.data[1]);
        m_trace.add(line);
        return PegPresentationManager::message(msg);
    }

private:
    Trace& m_trace;
};

// A host without a host: the kit objects over no screen, and a host wait on a condition.
class RecordingAdapter : public IUUIWinMsgAdapter
{
public:
    explicit RecordingAdapter(Trace& trace) : m_trace(trace) {}
    // Leaves a line so that the tests can check when the window thread gives up its adapter: after
    // the loop has ended.
    ~RecordingAdapter() override { m_trace.add("adapter deleted"); }

    void runWindowLoop(SYMI::CStepTokenPtr token) override
    {
        PegMessageQueue queue;
        queue.setServer(CUUIWinThread::getInstance());
        RecordingPM pm(m_trace);
        UIF::setMessageQueue(&queue);
        UIF::setPresentationManager(&pm);
        m_trace.add("window loop");
        // Lets go of the start step before the loop begins. execute returns only when the loop
        // ends, and this copy would be held until then.
        token = nullptr;
        pm.execute();
        m_trace.add("window loop ended");
        // The queue and the manager are locals, so the global pointers to them must be cleared
        // before this function returns.
        UIF::setPresentationManager(nullptr);
        UIF::setMessageQueue(nullptr);
    }
    void wake() override
    {
        ++wakes;
        std::lock_guard<std::mutex> lock(m_mutex);
        // The flag keeps a wake that arrives before the wait begins; a bare notify would be lost
        // and the thread would sleep on. Several wakes before one wait merge into one.
        m_woken = true;
        m_cv.notify_one();
    }
    void runMessageLoop(OMThread&) override
    {
        CUUIWinThread* thread = CUUIWinThread::getInstance();
        // Tells the thread that it is about to block, and endHostWait tells it that it is awake
        // again; the wait has to stay between the two calls.
        thread->beginHostWait();
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The predicate guards against spurious wakeups and returns at once if the flag is
            // already set.
            m_cv.wait(lock, [this] { return m_woken; });
            m_woken = false;
        }
        thread->endHostWait();
    }
    void prepareTerminate(SYMI::CStepTokenPtr) override { m_trace.add("prepare terminate"); }

    std::atomic<int> wakes{0};

private:
    Trace& m_trace;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_woken = false;
};

// Runs a function on the window thread, in a step of a reactive there.
struct evRun : OMEventOf<901>
{
    explicit evRun(std::function<void()> f) : fn(std::move(f)) {}
    std::function<void()> fn;
};
struct evNote : OMEventOf<902>
{
    explicit evNote(std::string t) : text(std::move(t)) {}
    std::string text;
};

// A reactive bound to the window thread, so its events are handled there, in order with the kit
// messages.
class WinThreadPeer : public OMReactive
{
public:
    WinThreadPeer(Trace& trace) : OMReactive(CUUIWinThread::getInstance()), m_trace(trace)
    {
        // The fixture owns the peer through a unique_ptr, so the framework must not delete it too.
        setShouldDelete(false);
    }
    // Returns once the event is sent, not when fn has run, so whatever fn captures must live until
    // the next waitAllIdle.
    void run(std::function<void()> fn) { ASSERT_TRUE(send(new evRun(std::move(fn)))); }

protected:
    bool takeEvent(OMEvent& event) override
    {
        if (event.isTypeOf(evRun::Id))
            static_cast<evRun&>(event).fn();
        else if (event.isTypeOf(evNote::Id))
            m_trace.add(static_cast<evNote&>(event).text);
        return true;
    }

private:
    Trace& m_trace;
};

PegMessage move(int x, int y)
{
    PegMessage m(UIF::ePegMsgPointerMove);
    m.setPoint({int16_t(x), int16_t(y)});
    return m;
}

class WinThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The service manager is kept from test to test and installed just once in the process.
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
        ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
        ASSERT_TRUE(OXF::start());
        thread = CUUIWinThread::getInstance();
        // Needs the window thread to exist, since its constructor attaches to it.
        peer = std::make_unique<WinThreadPeer>(trace);
    }
    void TearDown() override
    {
        // Queued functions may still use the test object, the peer and the trace, so they have to
        // finish before anything is taken down.
        OXF::waitAllIdle();
        CUUIWinThread::deleteInstance();
        peer.reset();
        OXF::end();
    }
    // Starts the window loop; the start step is done once the loop asked for its first message.
    RecordingAdapter* startLoop()
    {
        // The thread takes over the adapter and deletes it when the loop ends, so the returned
        // pointer is valid only until then.
        auto* adapter = new RecordingAdapter(trace);
        thread->startWinLoop(adapter, SYMI::CStepTokenPtr(new SYMI::CStepToken(&start)));
        OXF::waitAllIdle();
        return adapter;
    }

    Trace trace;
    StepResult start;
    CUUIWinThread* thread = nullptr;
    std::unique_ptr<WinThreadPeer> peer;
};

TEST_F(WinThreadTest, StartsTheWindowLoopAndCompletesTheStepAtTheFirstPop)
{
    EXPECT_EQ("WinThread", thread->getName());
    EXPECT_EQ(500u, thread->getQueueSize());
    EXPECT_TRUE(thread->isInRunning());
    // Posted before the start: dropped.
    peer->run([this] {
        PegMessage m(UIF::ePegMsgKeyDown, nullptr, 1);
        thread->postPegMessage(&m);
        // Checked on the window thread, in the same step as the post, so an entry that had been
        // queued could not have been taken out yet.
        EXPECT_EQ(0u, thread->getPegMessageCount());
    });
    OXF::waitAllIdle();
    EXPECT_FALSE(start.done);
    startLoop();
    EXPECT_TRUE(start.done);
    EXPECT_FALSE(start.failed);
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"window loop"}));

    thread->terminateWinLoop();
    OXF::waitAllIdle();
    // Ending the loop shows as a close message through the manager, then the end of the loop, then
    // the deletion of the adapter.
    EXPECT_EQ(trace.take(),
              (std::vector<std::string>{"peg 21:0", "window loop ended", "adapter deleted"}));
    EXPECT_FALSE(thread->hasAdapter());
    // Serving framework events only now: a post is dropped again.
    peer->run([this] {
        PegMessage m(UIF::ePegMsgKeyDown, nullptr, 1);
        thread->postPegMessage(&m);
    });
    ASSERT_TRUE(peer->send(new evNote("still served")));
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"still served"}));
    // Dropped messages must give their pool entries back as well, so nothing is in use at the end.
    EXPECT_EQ(0, CPegMessage::getPoolUsedCount());
}

TEST_F(WinThreadTest, FoldsPurgesAndDeliversOneKitMessagePerPopAfterEarlierEvents)
{
    startLoop();
    trace.take();
    // Things live on the window thread: this one is made and deleted there.
    peer->run([this] {
        // The whole setup runs as one step, so the loop cannot take a message between these lines.
        auto* gone = new PegThing(PegRect(0, 0, 9, 9));
        const PegMessage first = move(1, 1), second = move(5, 6);
        thread->foldPegMessage(&first);
        thread->foldPegMessage(&second); // overwrites the queued move
        PegMessage toGone(UIF::ePegMsgKeyDown, gone, 7);
        thread->postPegMessage(&toGone);
        // The purge comes before the delete because the queued message points to the thing as its
        // target.
        thread->purgePegMessages(gone); // its event stays queued, without effect
        delete gone;
        ASSERT_TRUE(peer->send(new evNote("A")));
        PegMessage key(UIF::ePegMsgKeyDown, nullptr, 97);
        thread->postPegMessage(&key);
        ASSERT_TRUE(peer->send(new evNote("B")));
        // Counts the folded move, the purged message and the key. A purged entry is still counted
        // until the loop reaches it.
        EXPECT_EQ(3u, thread->getPegMessageCount());
    });
    OXF::waitAllIdle();
    // Order of queuing holds across both kinds: the single move with the second position, then
    // "A", the key, and "B". The purged message leaves no line.
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"peg 9:0 @5,6", "A", "peg 32:97", "B"}));
    EXPECT_EQ(0u, thread->getPegMessageCount());
    thread->terminateWinLoop();
}

TEST_F(WinThreadTest, AMessageFoldedAfterItsPurgedTwinIsDeliveredOnce)
{
    startLoop();
    trace.take();
    peer->run([this] {
        PegMessage key(UIF::ePegMsgKeyDown, nullptr, 5);
        thread->postPegMessage(&key);
        // The key has no target, so purging for null is what reaches it.
        thread->purgePegMessages(nullptr);
        // The purged node is still queued: folding into it would lose the message.
        thread->foldPegMessage(&key);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"peg 32:5"}));
    thread->terminateWinLoop();
}

TEST_F(WinThreadTest, ThreadEndTurnsTheWaitingPopIntoACloseMessage)
{
    startLoop();
    trace.take();
    CUUIWinThreadHolder holder;
    EXPECT_EQ(thread, holder.getThread());
    // Ends the thread without terminateWinLoop. A loop that waits for a message then has to be
    // given a close message, or it would never return.
    holder.stop();
    EXPECT_EQ(nullptr, holder.getThread());
    OXF::waitAllIdle(); // the thread has ended
    EXPECT_EQ(trace.take(),
              (std::vector<std::string>{"peg 21:0", "window loop ended", "adapter deleted"}));
    EXPECT_TRUE(thread->isTerminated());
}

TEST_F(WinThreadTest, PrepareTerminateNeedsTheWindowLoop)
{
    StepResult early;
    thread->prepareTerminateWinLoop(SYMI::CStepTokenPtr(new SYMI::CStepToken(&early)));
    // Fails inside the call: no loop is running, so the test checks without waiting.
    EXPECT_TRUE(early.failed);

    startLoop();
    StepResult prepared;
    thread->prepareTerminateWinLoop(SYMI::CStepTokenPtr(new SYMI::CStepToken(&prepared)));
    OXF::waitAllIdle();
    EXPECT_TRUE(prepared.done);
    EXPECT_FALSE(prepared.failed);
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"window loop", "prepare terminate"}));
    thread->terminateWinLoop();
}

TEST_F(WinThreadTest, EventsFromOtherThreadsWakeTheHostWait)
{
    RecordingAdapter* adapter = startLoop();
    trace.take();
    // Starting the loop may already have caused wakes, so the check below counts from here.
    const int wakesBefore = adapter->wakes.load();
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([this, t] {
            for (int i = 0; i < 25; ++i)
                ASSERT_TRUE(peer->send(new evNote(std::to_string(t))));
        });
    // All senders must be finished before the wait for idle; otherwise the framework could be idle
    // for a moment with events still to come.
    for (std::thread& s : senders)
        s.join();
    OXF::waitAllIdle();
    EXPECT_EQ(100u, trace.take().size());
    // 4 threads with 25 events each give 100 wakes: one for each event, even when the thread is
    // already awake.
    EXPECT_EQ(wakesBefore + 100, adapter->wakes.load());
    thread->terminateWinLoop();
}

TEST(IUUIMGR, DefaultWindowManagerIsTheBareScreen)
{
    // Implements the required methods with the least that compiles, so the values checked below
    // come from IUUIMGR itself.
    struct Manager : IUUIMGR
    {
        unsigned getPriority() const override { return 29; }
        void doCreateSubSystem() override {}
        void doInitialize(SYMI::CStepTokenPtr) override {}
        bool doReadConfiguration() override { return true; }
        bool doResolveRelations() override { return true; }
        void doTerminate() override {}
        OMThread* getWinThread() override { return nullptr; }
    } manager;
    IUUIWindowManager* wm = manager.getWindowManager();
    // The second call must return the same default object and not make a new one.
    EXPECT_EQ(wm, manager.getWindowManager());
    EXPECT_STREQ("UUIWin", wm->getTitle());
    int w = 0, h = 0;
    wm->getSize(w, h);
    EXPECT_EQ(320, w);
    EXPECT_EQ(240, h);
    EXPECT_EQ("UUI", std::string(manager.getName()));
    EXPECT_TRUE(manager.wantsWinThread());
    IUUIMGR::setInstance(&manager);
    EXPECT_EQ(&manager, IUUIMGR::getInstance());
    // The manager is a local, so the global pointer to it has to be cleared before the test
    // returns.
    IUUIMGR::clearInstance();
}

} // namespace uuiitest
