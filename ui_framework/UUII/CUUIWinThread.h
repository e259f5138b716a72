// The window thread "WinThread": the one framework thread that runs the GUI kit, the host
// window's message wait and every statechart of the user interface.
//
// Its event loop also serves the kit's message queue: kit messages are kept in a list of
// pooled nodes ("CPegMessage", 500) and announced by one evUUIPegMessage each; the kit's pop
// (runEventLoop with an out message) dispatches framework events in queue order until one kit
// message arrives, and returns it. Between events the thread waits in the adapter's host wait,
// which every event queued from any thread wakes. At the top level, once the start event has
// brought an adapter, the thread runs the adapter's window loop, and serves framework events
// only after that loop has ended.
//
// The kit message list has no lock: posting, folding and purging happen on this thread only.
// The five sends of the thread's events may come from any thread.
//
// Host input never fills the queue: a press, a release or a key is queued only while
// InputReserve places stay free for the framework's events; beyond that it is dropped, counted
// and said once a burst on the error output (the burst ends when the thread has caught up). A
// kit message the queue refuses all the same is dropped and said the same way.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OMThread.h"
#include "platform/peg/PegMessage.h"
#include "platform/peg/PegMessageQueue.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace UUII
{

class IUUIWinMsgAdapter;

// A node of the kit message list.
struct CPegMessage
{
    CMEMORYPOOL_DECLARE(CPegMessage)

public:
    CPegMessage* next = nullptr;
    CPegMessage* prev = nullptr;
    uint8_t valid = 1;
    PegMessage message;
};

class CUUIWinThread : public OMThread, public OMReactive, public PegMessageQueue::Server
{
public:
    static constexpr uint32_t QueueSize = 500;
    // Places of the queue that host input leaves to the framework's events.
    static constexpr uint32_t InputReserve = 100;

    // The thread, made and started on the first call.
    static CUUIWinThread* getInstance();
    // The thread if it exists.
    static CUUIWinThread* findInstance();
    // Waits for the thread to end and deletes it (tests; never on the thread itself).
    static void deleteInstance();

    ~CUUIWinThread() override;

    void startWinLoop(IUUIWinMsgAdapter* adapter, const SYMI::CStepTokenPtr& token);
    // Whether startWinLoop was called, even when its event is still queued. Any thread.
    bool isWinLoopRequested() const { return m_winLoopRequested.load(); }
    // Without an adapter the step fails.
    void prepareTerminateWinLoop(const SYMI::CStepTokenPtr& token);
    void terminateWinLoop();
    void terminateWinThread();

    // Dropped while no window loop is pending or running.
    void postPegMessage(const PegMessage* msg);
    // Host input: posted while more than InputReserve places of the queue are free, else
    // dropped (and said once a burst). False when dropped.
    bool postInputMessage(const PegMessage* msg);
    // Whether host input may still come in (more than InputReserve places free); when not, the
    // input is counted as dropped and said once a burst. The window procedure asks before a
    // press leaves as a pointing message, whose receivers all live on this thread.
    bool admitInput();
    // Kit messages dropped since the thread was made: input beyond the bound, refused posts.
    uint32_t getDroppedCount() const { return m_dropped.load(); }
    void foldPegMessage(const PegMessage* msg);
    void purgePegMessages(const PegThing* target);
    void copyScreenToClipboard();

    // The thread's loop; with `out`, returns after one kit message was copied there (a close
    // message to the presentation manager when the thread ends). True when out was filled.
    bool runEventLoop(PegMessage* out);

    // For adapters: the framework's own wait, and the brackets of a host wait.
    void waitForFrameworkEvents() { waitForEvents(); }
    void beginHostWait() { beginForeignWait(); }
    void endHostWait() { endForeignWait(); }

    // Any thread.
    bool hasAdapter() const;
    bool isInRunning() const;
    // Kit messages in the list (valid or purged), for tests.
    size_t getPegMessageCount() const;

    // The kit's queue served by this thread.
    void push(const PegMessage& msg) override { postPegMessage(&msg); }
    bool pop(PegMessage& out) override { return runEventLoop(&out); }
    void fold(const PegMessage& msg) override { foldPegMessage(&msg); }
    void purge(const PegThing* target) override { purgePegMessages(target); }

protected:
    void execute() override;
    void onEventQueued() override;
    bool filterEvent(OMEvent* event, OMReactive* receiver) override;

private:
    CUUIWinThread();
    void sendOrDie(OMEvent* event);
    // Counts a dropped kit message and says so once a burst.
    void drop(const char* what);
    void unlink(CPegMessage* node);
    static PegMessage closeMessage();

    CPegMessage m_head;
    CPegMessage m_tail;
    SYMI::CStepTokenPtr m_startToken;
    IUUIWinMsgAdapter* m_adapter = nullptr;
    // Guards the adapter pointer against wakes from other threads while it goes.
    mutable std::mutex m_adapterMutex;
    OMState* m_running = nullptr;
    // The out message of the innermost pop, and whether it has been filled.
    PegMessage* m_out = nullptr;
    bool m_delivered = false;
    std::atomic<uint32_t> m_dropped{0};
    std::atomic<bool> m_winLoopRequested{false};
    // A drop of this burst has been said.
    bool m_dropSaid = false;
};

} // namespace UUII
