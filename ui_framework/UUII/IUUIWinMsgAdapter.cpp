/*
 * Gives adapters defaults that draw the pending redraw when idle and wait on the window thread's
 * own events.
 */
#include "ui_framework/UUII/IUUIWinMsgAdapter.h"

#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUII/CUUIWinThread.h"

namespace UUII
{

void IUUIWinMsgAdapter::prepareTerminate(SYMI::CStepTokenPtr) {}

void IUUIWinMsgAdapter::onIdle()
{
    UIF::flushPendingRedraw();
}

void IUUIWinMsgAdapter::runMessageLoop(OMThread&)
{
    // Returns at once when no window thread exists.
    if (CUUIWinThread* thread = CUUIWinThread::findInstance())
        thread->waitForFrameworkEvents();
}

} // namespace UUII
