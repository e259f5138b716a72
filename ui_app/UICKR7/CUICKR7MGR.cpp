/*
 * Sets up the user interface's manager and main application, and holds back the shutdown after a
 * fatal error until the user has been told. onFatalError stores the cause and whether it opened a
 * window for the notice; doPrepareTerminate later reads both to decide how the notice gets its
 * text. Both termination steps first see that the main application has a thread, because a start
 * that broke off early may have left it without one.
 */
#include "ui_app/UICKR7/CUICKR7MGR.h"

#include "runtime/MSBI/CMsgException.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "serialisation/EXMI/EXMIFileFault.h"
#include "ui_app/UICKR7/CUIFatalErrorNotice.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUIWinExceptions.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUII/IUUIMGR.h"
#include "ui_utilities/UICUtil/CUIModelExceptions.h"

#include <functional>
#include <utility>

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
    // Made without a thread; putOnWindowThread binds it at the end if nothing has done so before.
    m_mainApp = new CUIMainApp(nullptr);
    static_cast<void>(m_mainApp->createThings());
}

CUICKR7MGR::~CUICKR7MGR() = default;

void CUICKR7MGR::onFatalError()
{
    m_fatalError = true;
    // The file that made the machine stop is named beside the notice, so the user can mend it.
    m_fatalCause = EXMI::lastFileFault();
    MSBI::IMsgBusMGR* busManager = MSBI::IMsgBusMGR::getInstance();
    if (MSBI::IMsgBus* bus = busManager != nullptr ? busManager->getMsgBus() : nullptr)
    {
        bus->sendMsg(new MSBI::CMsgException(FATAL_SEVERITY, static_cast<EXMI::EExceptionId>(-1),
                                             FATAL_ERROR_TEXT));
        // The cause goes out as a second message after the general text, and is left out when no
        // file fault was recorded.
        if (!m_fatalCause.empty())
            bus->sendMsg(new MSBI::CMsgException(
                FATAL_SEVERITY, static_cast<EXMI::EExceptionId>(-1), m_fatalCause.c_str()));
    }
    // Without its thread the main application was never initialised: no window loop runs and
    // its exceptions model hears nothing on the bus, yet the user must see why the machine ends.
    if (m_mainApp != nullptr && m_mainApp->OMReactive::getThread() == nullptr &&
        m_mainApp->getExceptionsWindow() != nullptr)
        if (UUII::IUUIMGR* host = UUII::IUUIMGR::getInstance())
            m_listOnScreen = host->openWindowForNotice();
}

UICI::IUIMainApp* CUICKR7MGR::getMainApp()
{
    return m_mainApp;
}

bool CUICKR7MGR::putOnWindowThread()
{
    if (m_mainApp == nullptr || m_mainApp->OMReactive::getThread() != nullptr)
        return true;
    // False when there is no host, no window thread or the binding fails; an application that
    // already has its thread is never bound again.
    UUII::IUUIMGR* host = UUII::IUUIMGR::getInstance();
    OMThread* thread = host != nullptr ? host->getWinThread() : nullptr;
    return thread != nullptr && m_mainApp->setThread(thread);
}

void CUICKR7MGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    if (!putOnWindowThread())
        return;
    OMThread* thread = m_mainApp->OMReactive::getThread();
    // The notice is put up once: a further call finds it made and passes its token straight on.
    if (!m_fatalError || m_fatalErrorNotice != nullptr ||
        m_mainApp->getExceptionsWindow() == nullptr)
    {
        UICI::IUICMGR::doPrepareTerminate(token);
        return;
    }
    // Stays empty when no window was opened for the notice, the exceptions then coming over the
    // bus.
    std::function<bool()> putUp;
    if (m_listOnScreen)
        putUp = [this] {
            // Until the presentation manager exists nothing is added and false is returned, so a
            // later call does not list the texts twice.
            if (UIF::getPresentationManager() == nullptr)
                return false;
            m_mainApp->getExceptionsModel()->onMsgException(FATAL_SEVERITY, -1, FATAL_ERROR_TEXT);
            if (!m_fatalCause.empty())
                m_mainApp->getExceptionsModel()->onMsgException(FATAL_SEVERITY, -1,
                                                                m_fatalCause.c_str());
            return true;
        };
    // The user learns why the machine ends before the screen goes.
    m_fatalErrorNotice = std::make_unique<CUIFatalErrorNotice>(
        thread, [this] { return m_mainApp->getExceptionsWindow()->isOpen(); },
        [this, token] { UICI::IUICMGR::doPrepareTerminate(token); }, std::move(putUp));
    // A notice that did not start would never pass the token on, so it is done here and the
    // shutdown continues.
    if (!m_fatalErrorNotice->startBehavior())
        UICI::IUICMGR::doPrepareTerminate(token);
}

void CUICKR7MGR::doTerminate()
{
    // Goes first, as its callbacks reach into the main application and its exceptions window.
    m_fatalErrorNotice.reset();
    if (putOnWindowThread())
        UICI::IUICMGR::doTerminate();
}

} // namespace UICKR7
