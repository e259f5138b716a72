#include "ui_app/UICKR7/CUICKR7MGR.h"

#include "runtime/MSBI/CMsgException.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_framework/UUII/IUUIMGR.h"

namespace UICKR7
{

void CUICKR7MGR::create()
{
    auto* manager = new CUICKR7MGR();
    SYMI::registerThreadOwner(manager);
    UICI::IUICMGR::setInstance(manager);
}

void CUICKR7MGR::doCreateSubSystem()
{
    m_mainApp = new CUIMainApp(nullptr);
    static_cast<void>(m_mainApp->createThings());
}

void CUICKR7MGR::onFatalError()
{
    MSBI::IMsgBusMGR* busManager = MSBI::IMsgBusMGR::getInstance();
    if (MSBI::IMsgBus* bus = busManager != nullptr ? busManager->getMsgBus() : nullptr)
        bus->sendMsg(
            new MSBI::CMsgException(2, static_cast<EXMI::EExceptionId>(-1), FATAL_ERROR_TEXT));
}

UICI::IUIMainApp* CUICKR7MGR::getMainApp()
{
    return m_mainApp;
}

bool CUICKR7MGR::putOnWindowThread()
{
    if (m_mainApp == nullptr || m_mainApp->OMReactive::getThread() != nullptr)
        return true;
    UUII::IUUIMGR* host = UUII::IUUIMGR::getInstance();
    OMThread* thread = host != nullptr ? host->getWinThread() : nullptr;
    return thread != nullptr && m_mainApp->setThread(thread);
}

void CUICKR7MGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    if (putOnWindowThread())
        UICI::IUICMGR::doPrepareTerminate(token);
}

void CUICKR7MGR::doTerminate()
{
    if (putOnWindowThread())
        UICI::IUICMGR::doTerminate();
}

} // namespace UICKR7
