#include "machine_control/MAC/CStartupKeyState.h"

#include "machine_control/MAC/MACEvents.h"
#include "machine_control/VFM/CKeyCodeHandler.h"
#include "platform/oxf/OMState.h"
#include "platform/win/WinKeyState.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MAC
{

CStartupKeyState::CStartupKeyState(OMThread* thread, int functionId, VFM::CKeyCodeHandler* handler)
    : m_functionId(functionId), m_handler(handler)
{
    TCSI_ASSERT(thread != nullptr);
    TCSI_ASSERT(handler != nullptr);
    setShouldDelete(false);
    buildStatechart();
    setThread(thread);
}

CStartupKeyState::~CStartupKeyState()
{
    // A statechart that never started has nothing to wind down.
    TCSI_ASSERT(!isBehaviorStarted() ||
                (m_deinitialized != nullptr && m_deinitialized->isActive()));
    cancelEvents();
}

void CStartupKeyState::buildStatechart()
{
    OMOrState& working = root().orState("Working");
    OMLeafState& notPressed = working.leaf("NotPressed");
    OMLeafState& pressed = working.leaf("Pressed");
    OMLeafState& deinitialized = root().leaf("Deinitialized");
    m_pressed = &pressed;
    m_deinitialized = &deinitialized;
    root().setDefault(working);
    working.setDefault(notPressed);

    notPressed.on<evMACVirtualFunctionCalled>(pressed);
    working.on<evMACDeInit>(deinitialized,
                            [this] { m_handler->unregisterVirtualFunctionCB(m_functionId, this); });
}

void CStartupKeyState::initialize(SYMI::CStepTokenPtr token)
{
    if (startBehavior())
        m_handler->registerVirtualFunctionCB(m_functionId, this);
    else if (!token.isNull())
        token.get()->fail();
}

bool CStartupKeyState::resolveRelations()
{
    return VFM::CKeyCodeHandler::isKeyInputAvailable();
}

bool CStartupKeyState::isPressed() const
{
    if (m_pressed->isActive())
        return true;
    return m_functionId == SERVICE_FUNCTION_ID &&
           (WinKeyState::get(WinKeyState::VK_CONTROL_KEY) & 0x8000) != 0;
}

bool CStartupKeyState::isDeinitialized() const
{
    return m_deinitialized->isActive();
}

void CStartupKeyState::onVirtualFunctionCalled()
{
    TCSI_ASSERT(send(new evMACVirtualFunctionCalled()));
}

} // namespace MAC
