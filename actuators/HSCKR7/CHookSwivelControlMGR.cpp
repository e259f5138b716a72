/*
 * Carries the hook position observer through the subsystem's phases. create registers the manager
 * as a thread owner and as the one instance; the later phases make the observer, resolve its
 * points, start its statechart and finally delete it. The phases pass the work on and keep no
 * state but the observer pointer.
 */
#include "actuators/HSCKR7/CHookSwivelControlMGR.h"

#include "actuators/HSCKR7/CHookPosition.h"
#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace HSCKR7
{

namespace
{
SYMI::TManagerInstance<CHookSwivelControlMGR> s_instance;
}

void CHookSwivelControlMGR::create()
{
    auto* manager = new CHookSwivelControlMGR();
    SYMI::registerThreadOwner(manager);
    setInstance(manager);
}

void CHookSwivelControlMGR::setInstance(THMI::IThreadOwner* manager)
{
    TCSI_ASSERT(manager != nullptr);
    auto* typed = dynamic_cast<CHookSwivelControlMGR*>(manager);
    TCSI_ASSERT_TEXT(typed != nullptr, "no hook swivel control manager");
    s_instance.set(typed);
}

CHookSwivelControlMGR::CHookSwivelControlMGR() = default;

CHookSwivelControlMGR::~CHookSwivelControlMGR()
{
    s_instance.forget(this);
}

void CHookSwivelControlMGR::doCreateSubSystem()
{
    m_hookPosition = std::make_unique<CHookPosition>(getThread());
}

bool CHookSwivelControlMGR::doResolveRelations()
{
    // Without an observer this phase fails, whereas the initialize and start phases just do
    // nothing.
    return m_hookPosition != nullptr && m_hookPosition->resolveRelations();
}

void CHookSwivelControlMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    if (m_hookPosition != nullptr)
        m_hookPosition->initialize(token);
}

void CHookSwivelControlMGR::doStart()
{
    if (m_hookPosition != nullptr)
        m_hookPosition->start();
}

void CHookSwivelControlMGR::doShutdown()
{
    // The observer's destructor cancels its events and stops its timer.
    m_hookPosition.reset();
}

} // namespace HSCKR7
