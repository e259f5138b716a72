/*
 * Drives the control through the subsystem's life: creation, check for the bus, start, leaving the
 * bus and end. The steps share m_control, an atomic pointer, so getKeyInputControl can read it
 * while a step changes it, and it gives null once doTerminate has taken the pointer.
 */
#include "sensors_inputs/KICS/CKeyInputControlMGR.h"

#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/KICS/CKeyInputControl.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace KICS
{

void CKeyInputControlMGR::create()
{
    auto* manager = new CKeyInputControlMGR();
    SYMI::registerThreadOwner(manager);
    KICI::IKeyInputControlMGR::setInstance(manager);
}

CKeyInputControlMGR::~CKeyInputControlMGR()
{
    // The framework deletes it on its thread.
    if (CKeyInputControl* control = m_control.exchange(nullptr))
        control->terminate();
}

void CKeyInputControlMGR::doCreateSubSystem()
{
    m_control.store(new CKeyInputControl(getThread()));
}

bool CKeyInputControlMGR::doResolveRelations()
{
    // The control registers at the bus when it starts, so the bus has to be there before
    // doInitialize.
    MSBI::IMsgBusMGR* bus = MSBI::IMsgBusMGR::getInstance();
    return bus != nullptr && bus->getMsgBus() != nullptr;
}

void CKeyInputControlMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    CKeyInputControl* control = m_control.load();
    if (control == nullptr || !control->startBehavior())
        token.get()->fail();
}

void CKeyInputControlMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    // The event takes the step token along to the control; without a control no event holds the
    // token.
    if (CKeyInputControl* control = m_control.load())
        TCSI_ASSERT(control->send(new evKICSPrepareTerminate(token)));
}

void CKeyInputControlMGR::doTerminate()
{
    // Taking the pointer out leaves null for the destructor, which then does not end the same
    // control twice.
    CKeyInputControl* control = m_control.exchange(nullptr);
    if (control == nullptr)
        return;
    // A control that never started never listened: it ends at once.
    if (!control->isBehaviorStarted())
        control->terminate();
    else
        TCSI_ASSERT(control->send(new evKICSTerminate()));
}

KICI::IKeyInputControl* CKeyInputControlMGR::getKeyInputControl()
{
    return m_control.load();
}

} // namespace KICS
