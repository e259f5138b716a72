#include "ui_simulator/UICSimKR7/CUICSimD5MGR.h"

#include "platform/peg/PegWindow.h"
#include "runtime/SYMI/TManagerInstance.h"
#include "ui_framework/UUII/IUUIMGR.h"
#include "ui_simulator/UICSim/CUISimulation.h"
#include "ui_simulator/UICSimKR7/CUIWinSimulation.h"
#include "ui_utilities/UICI/CUIConfirmation.h"

namespace UICSimKR7
{

namespace
{
SYMI::TManagerInstance<CUICSimD5MGR> s_instance;

OMThread* winThread()
{
    UUII::IUUIMGR* host = UUII::IUUIMGR::getInstance();
    return host != nullptr ? host->getWinThread() : nullptr;
}
} // namespace

void CUICSimD5MGR::create()
{
    auto* manager = new CUICSimD5MGR();
    SYMI::registerThreadOwner(manager);
    setInstance(manager);
}

void CUICSimD5MGR::setInstance(CUICSimD5MGR* manager)
{
    s_instance.set(manager);
}

CUICSimD5MGR* CUICSimD5MGR::getInstance()
{
    return s_instance.get();
}

CUICSimD5MGR::~CUICSimD5MGR()
{
    s_instance.forget(this);
    delete m_window;
}

void CUICSimD5MGR::doCreateSubSystem()
{
    m_simulation = new UICSim::CUISimulation();
    static_cast<void>(m_simulation->createThings());
    m_window = new CUIWinSimulation(m_simulation);
}

bool CUICSimD5MGR::doResolveRelations()
{
    if (UUII::IUUIMGR::getInstance() == nullptr || m_simulation == nullptr)
        return false;
    return m_simulation->resolveRelations() && m_window->installWindowManager();
}

void CUICSimD5MGR::doInitialize(SYMI::CStepTokenPtr token)
{
    OMThread* thread = winThread();
    if (m_simulation == nullptr || thread == nullptr ||
        !m_simulation->UICI::IUIReactive::setThread(thread))
    {
        if (!token.isNull())
            token.get()->fail();
        return;
    }
    m_simulation->initialize(UICI::CUIConfirmation::create(token, nullptr));
}

bool CUICSimD5MGR::putOnWindowThread()
{
    if (m_simulation == nullptr)
        return false;
    if (m_simulation->OMReactive::getThread() != nullptr)
        return true;
    OMThread* thread = winThread();
    return thread != nullptr && m_simulation->UICI::IUIReactive::setThread(thread);
}

void CUICSimD5MGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    // Every dialog is cancelled first: one left open holds the statechart that opened it.
    PegWindow::closeModalWindows();
    // A boot that ended before initialise left the simulation object without its thread; it
    // gets the window thread first, so that it deinitialises and terminates as after a whole
    // boot.
    if (putOnWindowThread())
        m_simulation->deInitialize(UICI::CUIConfirmation::create(token, nullptr));
}

void CUICSimD5MGR::doStart()
{
    if (m_simulation != nullptr)
        m_simulation->start();
}

void CUICSimD5MGR::doTerminate()
{
    // The framework deletes the simulation object on its thread once its behaviour ends; one
    // that never got a thread never started a behaviour and goes here, on the thread it was made.
    if (putOnWindowThread())
        m_simulation->terminate();
    else
        delete m_simulation;
    m_simulation = nullptr;
    delete m_window;
    m_window = nullptr;
}

} // namespace UICSimKR7
