// The caller of a script command: a container for its children, the script executer for the
// root. A command's end is never reported inside the command's own call: the callback posts one
// of its notifier's two member events to the thread the caller names (getThread), and the
// notifier calls cmdSuccessful or cmdFailed there, after the child's call has returned. The
// notifications carry nothing: a caller knows which child it started.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "scripts/CMDI/CMDIEvents.h"

class OMThread;

namespace CMDI
{

class ICmdCB
{
public:
    ICmdCB();
    virtual ~ICmdCB();
    ICmdCB(const ICmdCB&) = delete;
    ICmdCB& operator=(const ICmdCB&) = delete;

    // The thread in which the caller wants to be told.
    virtual OMThread* getThread() = 0;
    virtual void cmdFailed() = 0;
    virtual void cmdSuccessful() = 0;

    // Called by the command that ends: rebinds the notifier to getThread and posts the event.
    void notifySuccessful();
    void notifyFailed();

    class CAsyncNotifier : public OMReactive
    {
    public:
        explicit CAsyncNotifier(ICmdCB& owner);
        void post(bool successful);

    private:
        evCMDINotifyFailed m_failed;
        evCMDINotifySuccessful m_successful;
        ICmdCB& m_owner;
    };

private:
    CAsyncNotifier* m_notifier;
};

} // namespace CMDI
