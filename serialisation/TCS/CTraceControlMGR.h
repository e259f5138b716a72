// The owner of the process's trace controller: a thread owner of its own ("TCS", priority 30),
// not a subsystem manager, so the system manager never boots it. It makes the controller, with
// the binary log and the log-to-file output, for the thread the thread manager gives it,
// registers it as the process's trace controller and links it to a monitor over the
// serial-protocol interface on channel 80 (traces) and 81 (requests and answers).
//
// The machine makes the manager at start. It installs no serial-protocol manager; without one
// the controller has no monitor link but keeps the binary log, which every trace zone writes
// into. With one, a channel that cannot be opened is a broken invariant; so is a controller
// that cannot start. Without a manager getTraceController is null and callers skip their
// trace-controller work. Made and destroyed on the start-up thread; the controller is deleted on
// its own thread, which may still be busy with the records of a flood of traces, and the
// destruction waits for it.
#pragma once

#include "runtime/THMI/IThreadOwner.h"

namespace TCSI
{
class ITraceController;
}

namespace TCS
{

class CMonitorCB;
class CTraceCB;
class CTraceController;

class CTraceControlMGR : public THMI::IThreadOwner
{
public:
    static constexpr int kTraceChannel = 80;
    static constexpr int kMonitorChannel = 81;

    // A second creation is a broken invariant; the thread manager must exist.
    static void createInstance();
    // Nothing when there is no manager.
    static void deleteInstance();
    static CTraceControlMGR* getInstance();
    // The manager's controller, or null (also without a manager).
    static TCSI::ITraceController* getTraceController();

    ~CTraceControlMGR() override;

    const char* getName() const override { return "TCS"; }
    unsigned getStackSize() const override { return 0; }
    bool getThreadHint() const override { return false; }
    bool wantsWinThread() const override { return false; }
    unsigned getPriority() const override { return 30; }

private:
    CTraceControlMGR();
    CTraceControlMGR(const CTraceControlMGR&) = delete;
    CTraceControlMGR& operator=(const CTraceControlMGR&) = delete;
    void endController();

    CMonitorCB* m_monitorCB = nullptr;
    CTraceCB* m_traceCB = nullptr;
    CTraceController* m_traceController = nullptr;
};

} // namespace TCS
