// The host window behind the GUI kit, as the window thread sees it: it builds the window and
// the kit objects and runs the kit's loop (runWindowLoop), waits for host input when the thread
// has nothing to do (runMessageLoop), and is woken from any thread when a framework event is
// queued for the window thread (wake). Everything but wake runs on the window thread.
#pragma once

#include "runtime/SYMI/CStepTokenPtr.h"

class OMThread;

namespace UUII
{

class IUUIWinMsgAdapter
{
public:
    virtual ~IUUIWinMsgAdapter() = default;
    virtual void copyScreenToClipboard() {}
    // The default releases the token at once.
    virtual void prepareTerminate(SYMI::CStepTokenPtr token);
    // Builds the window and the kit's screen, queue and presentation manager, releases the
    // token once they exist, then runs the presentation manager until it closes.
    virtual void runWindowLoop(SYMI::CStepTokenPtr token) = 0;
    // Any thread: makes a waiting runMessageLoop return.
    virtual void wake() {}
    // Before the thread waits: the default draws the pending redraw.
    virtual void onIdle();
    // Waits for host input or a wake, handles the host input and returns. The default waits for
    // the window thread's framework events.
    virtual void runMessageLoop(OMThread& thread);
};

} // namespace UUII
