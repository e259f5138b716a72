/*
 * Ties the handler's life to the system manager's phases: made in the create phase, then
 * configured, calibrated and finally destroyed on termination. Outside that span the pointer is
 * null, which the methods using the handler check first.
 */
#include "actuators/NPXQD5/CNeedlePositionXMGR.h"

#include "actuators/NPXQD5/CNPXHandler.h"

namespace NPXQD5
{

void CNeedlePositionXMGR::create()
{
    auto* manager = new CNeedlePositionXMGR();
    SYMI::registerThreadOwner(manager);
    NPXI::INeedlePositionXMGR::setInstance(manager);
}

CNeedlePositionXMGR::CNeedlePositionXMGR() = default;

CNeedlePositionXMGR::~CNeedlePositionXMGR() = default;

void CNeedlePositionXMGR::doCreateSubSystem()
{
    m_handler = std::make_unique<CNPXHandler>(getThread());
}

bool CNeedlePositionXMGR::doReadConfiguration()
{
    // A missing handler counts as a failed configuration.
    return m_handler != nullptr && m_handler->readConfiguration();
}

void CNeedlePositionXMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    static_cast<void>(token);
}

void CNeedlePositionXMGR::doCalibrate(SYMI::CStepTokenPtr token)
{
    // Only queued: the boot does not wait for the stepper.
    if (m_handler != nullptr)
        m_handler->calibrate(false);
    static_cast<void>(token);
}

void CNeedlePositionXMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    static_cast<void>(token);
}

void CNeedlePositionXMGR::doTerminate()
{
    m_handler.reset();
}

void CNeedlePositionXMGR::onFatalError()
{
    // A fatal error can arrive before the create phase or after termination, when there is no
    // stepper handler to switch off.
    if (m_handler != nullptr)
        m_handler->switchCurrentOff();
}

} // namespace NPXQD5
