/*
 * Ties the start and stop steps of the user interface to the window thread's loop. Initialising
 * starts the loop with a new message adapter, and both terminate steps go to the same thread
 * object; a notice can start the loop before initialising does.
 */
#include "ui_framework/UUIWin32/CUUIWin32MGR.h"

#include "runtime/THMI/IWinThread.h"
#include "ui_framework/UUII/CUUIWinThread.h"
#include "ui_framework/UUIWin32/CWinMsgAdapter.h"

namespace UUIWin32
{

void CUUIWin32MGR::create()
{
    auto* manager = new CUUIWin32MGR();
    SYMI::registerThreadOwner(manager);
    UUII::IUUIMGR::setInstance(manager);
}

void CUUIWin32MGR::doInitialize(SYMI::CStepTokenPtr token)
{
    UUII::CUUIWinThread::getInstance()->startWinLoop(new CWinMsgAdapter(), token);
}

void CUUIWin32MGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    UUII::CUUIWinThread::getInstance()->prepareTerminateWinLoop(token);
}

void CUUIWin32MGR::doTerminate()
{
    UUII::CUUIWinThread::getInstance()->terminateWinLoop();
}

bool CUUIWin32MGR::openWindowForNotice()
{
    UUII::CUUIWinThread* thread = UUII::CUUIWinThread::getInstance();
    // A loop already requested is left alone, so repeated notices make no second adapter. The
    // token is empty because no step is waiting here.
    if (!thread->isWinLoopRequested())
        thread->startWinLoop(new CWinMsgAdapter(), SYMI::CStepTokenPtr());
    return true;
}

OMThread* CUUIWin32MGR::getWinThread()
{
    return THMI::IWinThread::getInstance()->getThread();
}

} // namespace UUIWin32
