// A reactive user-interface thing: a behaviour that is a statechart on a framework thread (the
// window thread in the running machine). The phase calls may come from any thread; they only
// post events to the reactive, whose statechart runs the work on its own thread. Initialise and
// deinitialise complete through confirmation handles: each call makes a child handle of the
// received one, with the reactive as its callback, and posts it; activate or deactivate hands
// copies to whatever must finish first (typically the children). When the last copy goes, the
// handle calls back onUIConfirmDone, which posts evUICIConfirmDone, and then releases the
// caller's handle.
//
//     ROOT
//       UIReactive (UIApp for the bus handlers)
//         uninitialized (default)
//           evUICIInitialize(h) / activate(h)        --> initializing
//           evUICITerminate / terminateThings; the behaviour ends and the framework deletes
//                                                        the reactive on its thread
//         initializing
//           evUICIConfirmDone                        --> ready
//           evUICIConfirmFailed                      --> uninitialized
//         ready
//           evUICIDeInitialize(h) / deactivate(h)    --> uninitializing
//           initialized (default)
//             evUICIStart / startThings              --> started
//           started
//         uninitializing
//           evUICIConfirmDone                        --> uninitialized
//
// Every other event is dropped where it arrives: a start outside initialized, a terminate
// outside uninitialized, an initialise outside uninitialized do nothing. Derived statecharts
// (the main application) add their reactions to ready, initialized and started.
//
// The pending operation (1 initialise, 2 deinitialise) is written by the phase call on the
// calling thread and read by the handle's callback on whichever thread releases the handle
// last, so it is atomic. A post that the framework cannot queue is a broken invariant.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "serialisation/TCSI/CDropCounter.h"
#include "ui_utilities/UICI/IUIBehavior.h"
#include "ui_utilities/UICI/IUIConfirmationCB.h"

#include <atomic>

namespace UICI
{

class IUIReactive : public OMReactive, public IUIBehavior, public IUIConfirmationCB
{
public:
    enum EPendingOperation
    {
        eNone = 0,
        eInitialize = 1,
        eDeInitialize = 2
    };

    // On the thread (null allowed), the states made but not entered.
    explicit IUIReactive(OMThread* thread);
    ~IUIReactive() override;

    // The work of initialise and deinitialise, on the reactive's thread: keep or hand on
    // copies of the handle until the work is done.
    virtual void deactivate(CUIConfirmationPtr handle) = 0;
    virtual void activate(CUIConfirmationPtr handle) = 0;
    // Start and terminate the children.
    virtual void startThings();
    virtual void terminateThings();

    // True; the children are not asked.
    bool createThings() override;
    // Post the phase events with a child handle of the given one.
    void deInitialize(CUIConfirmationPtr handle) override;
    void initialize(CUIConfirmationPtr handle) override;
    // Posts evUICITerminate.
    void terminate() override;
    // Binds the reactive to the thread and starts the statechart at once on the calling thread
    // (it enters uninitialized); false when the statechart would not start. Then gives the
    // thread to the children's behaviours and answers for them.
    bool setThread(OMThread* thread) override;
    // Posts evUICIStart.
    void start() override;

    // Post evUICIConfirmDone or evUICIConfirmFailed, then clear the pending operation.
    void onUIConfirmDone() override;
    void onUIConfirmFailed() override;

    EPendingOperation getPendingOperation() const { return m_pendingOperation.load(); }

protected:
    // The bus handlers name their outer state UIApp.
    IUIReactive(OMThread* thread, const char* outerStateName);

    // Queues the event for this reactive; a full queue keeps it waiting behind (the reactive's
    // own steps must not be lost). Only a reactive that has ended or lost its thread, or a full
    // late list behind its queue, refuses it; the event is disposed then.
    void postToSelf(OMEvent* event);
    // The same, telling the caller whether the event was queued.
    [[nodiscard]] bool postKept(OMEvent* event);
    // For events that outside input can make in floods (bus messages, message boxes): a full
    // queue drops the event, counted, and the burst is said once, naming the queue and count.
    void postDroppable(OMEvent* event);
    // Events postDroppable dropped.
    uint64_t getDroppedCount() const { return m_dropped.getTotal(); }

    // For derived statecharts that add reactions.
    OMOrState& getReadyState() const { return *m_ready; }
    OMState& getInitializedState() const { return *m_initialized; }
    OMOrState& getStartedState() const { return *m_started; }

private:
    void buildStates(const char* outerStateName);

    std::atomic<EPendingOperation> m_pendingOperation{eNone};
    TCSI::CDropCounter m_dropped;
    OMOrState* m_ready = nullptr;
    OMState* m_initialized = nullptr;
    OMOrState* m_started = nullptr;
};

} // namespace UICI
