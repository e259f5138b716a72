/*
 * Keeps the one registered manager in a process-wide holder and chooses its window manager: an
 * installed one wins, else a default made on first demand, whose root and screen are the
 * presentation manager.
 */
#include "ui_framework/UUII/IUUIMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "ui_framework/UIF/UIFKit.h"

#include "platform/peg/PegPresentationManager.h"

namespace UUII
{

namespace
{
SYMI::TManagerInstance<IUUIMGR> s_instance;
}

PegThing* IUUIMGR::CDefaultWindowManager::getRootWidget()
{
    return UIF::getPresentationManager();
}

PegThing* IUUIMGR::CDefaultWindowManager::getScreenWidget()
{
    return UIF::getPresentationManager();
}

IUUIMGR::~IUUIMGR()
{
    // Keeps getInstance from handing out a destroyed manager.
    s_instance.forget(this);
}

void IUUIMGR::setInstance(IUUIMGR* manager)
{
    s_instance.set(manager);
}

IUUIMGR* IUUIMGR::getInstance()
{
    return s_instance.get();
}

void IUUIMGR::clearInstance()
{
    (void)s_instance.release();
}

IUUIWindowManager* IUUIMGR::getWindowManager()
{
    if (m_windowManager == nullptr)
    {
        // The default is kept, so uninstalling with null brings the same object back.
        if (!m_defaultWindowManager)
            m_defaultWindowManager = std::make_unique<CDefaultWindowManager>();
        m_windowManager = m_defaultWindowManager.get();
    }
    return m_windowManager;
}

} // namespace UUII
