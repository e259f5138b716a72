#include "ui_app/UICKR7/CUICKR7MGR.h"

#include "runtime/MSBI/CMsgException.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "ui_app/UICKR7/CUIMainApp.h"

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

} // namespace UICKR7
