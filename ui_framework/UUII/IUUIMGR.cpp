#include "ui_framework/UUII/IUUIMGR.h"

#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/UIFKit.h"

#include "platform/peg/PegPresentationManager.h"

#include <atomic>

namespace UUII
{

namespace
{
std::atomic<IUUIMGR*> g_uuiManager{nullptr};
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
    IUUIMGR* self = this;
    g_uuiManager.compare_exchange_strong(self, nullptr);
}

void IUUIMGR::setInstance(IUUIMGR* manager)
{
    if (manager == nullptr)
        TCSI_FAIL("broken invariant");
    IUUIMGR* none = nullptr;
    if (!g_uuiManager.compare_exchange_strong(none, manager))
        TCSI_FAIL("broken invariant");
    if (SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

IUUIMGR* IUUIMGR::getInstance()
{
    IUUIMGR* manager = g_uuiManager.load();
    if (manager != nullptr && SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->resolveRelation(manager);
    return manager;
}

void IUUIMGR::clearInstance()
{
    g_uuiManager.store(nullptr);
}

IUUIWindowManager* IUUIMGR::getWindowManager()
{
    if (m_windowManager == nullptr)
    {
        if (!m_defaultWindowManager)
            m_defaultWindowManager = std::make_unique<CDefaultWindowManager>();
        m_windowManager = m_defaultWindowManager.get();
    }
    return m_windowManager;
}

} // namespace UUII
