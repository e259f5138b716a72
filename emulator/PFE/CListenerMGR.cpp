#include "emulator/PFE/CListenerMGR.h"

#include "emulator/PFE/CPlatformEmulatorMGR.h"
#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PFE
{

namespace
{
SYMI::TManagerInstance<CListenerMGR> s_listenerInstance;
}

void CListenerMGR::create()
{
    auto* manager = new CListenerMGR();
    SYMI::registerThreadOwner(manager);
    setInstance(manager);
}

void CListenerMGR::setInstance(THMI::IThreadOwner* manager)
{
    auto* listener = dynamic_cast<CListenerMGR*>(manager);
    TCSI_ASSERT_TEXT(listener != nullptr, "the emulator listener set up without a listener");
    s_listenerInstance.set(listener);
}

CListenerMGR* CListenerMGR::getInstance()
{
    return s_listenerInstance.find();
}

CListenerMGR::~CListenerMGR()
{
    s_listenerInstance.forget(this);
}

void CListenerMGR::doCreateSubSystem()
{
    TCSI_ASSERT_TEXT(m_scriptActivator == nullptr, "the emulator listener is created twice");
    m_scriptActivator = std::make_unique<CScriptActivator>();
}

bool CListenerMGR::doReadConfiguration()
{
    TCSI_ASSERT_TEXT(m_scriptActivator != nullptr,
                     "the emulator listener reads its configuration before it is created");
    return m_scriptActivator->readConfiguration();
}

void CListenerMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    if (CPlatformEmulatorMGR* emulator = CPlatformEmulatorMGR::getInstance())
    {
        emulator->initializeItems(token);
    }
    token = nullptr;
}

} // namespace PFE
