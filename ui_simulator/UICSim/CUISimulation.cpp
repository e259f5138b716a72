/*
 * Follows the presser foot parameter and forwards its changes to the emulator as foot type values.
 * After activate has subscribed the parameter, receive handles its changes and keeps the
 * process-wide flag that decides whether leaving the foot is reported. The two owned objects live
 * from createThings to terminateThings, or to the destructor if that comes first.
 */
#include "ui_simulator/UICSim/CUISimulation.h"

#include "ui_simulator/UICSim/CSimFabricObserver.h"
#include "ui_simulator/UICSim/CUICSimBobbinWinder.h"
#include "ui_utilities/UICI/CUIThingContainer.h"

#include <string>

namespace UICSim
{

namespace
{
// Window thread only.
bool s_zigzagFootSet = false;
} // namespace

CUISimulation::CUISimulation() : UICI::IUISubApp(nullptr) {}

CUISimulation::~CUISimulation()
{
    // After terminateThings both pointers are null, and deleting null does nothing, so neither
    // object is deleted twice.
    delete m_fabricObserver;
    delete m_bobbinWinder;
}

bool CUISimulation::isZigzagFootSet()
{
    return s_zigzagFootSet;
}

void CUISimulation::resetZigzagFootFlag()
{
    s_zigzagFootSet = false;
}

bool CUISimulation::createThings()
{
    m_fabricObserver = new CSimFabricObserver();
    m_bobbinWinder = new CUICSimBobbinWinder();
    return true;
}

void CUISimulation::terminateThings()
{
    delete m_fabricObserver;
    m_fabricObserver = nullptr;
    delete m_bobbinWinder;
    m_bobbinWinder = nullptr;
}

void CUISimulation::deactivate(UICI::CUIConfirmationPtr) {}

void CUISimulation::activate(UICI::CUIConfirmationPtr)
{
    getContainer()->start();
    subscribe(PARI::TAV_PRESSER_FOOT_NAME, true);
}

void CUISimulation::receive(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull() || parameter->getId() != PARI::TAV_PRESSER_FOOT_NAME)
        return;
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    if (value == nullptr)
        return;
    // A value that is not a string counts as another foot: it sends 1.0 if the flag is set, else
    // nothing.
    if (value->isString() && value->getString() == kZigzagFoot)
    {
        s_zigzagFootSet = true;
        PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender::send(kFootTypeItem,
                                                                         kZigzagFootType);
    }
    else if (s_zigzagFootSet)
    {
        s_zigzagFootSet = false;
        PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender::send(kFootTypeItem,
                                                                         kOtherFootType);
    }
}

} // namespace UICSim
