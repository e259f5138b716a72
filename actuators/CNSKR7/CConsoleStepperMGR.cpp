/*
 * Ties the handler's life to the subsystem phases: the create phase makes it, the configuration
 * and calibrate phases use it, and termination destroys it.
 */
#include "actuators/CNSKR7/CConsoleStepperMGR.h"

#include "actuators/CNSKR7/CCNSHandler.h"

namespace CNSKR7
{

void CConsoleStepperMGR::create()
{
    auto* manager = new CConsoleStepperMGR();
    SYMI::registerThreadOwner(manager);
    CNSI::IConsoleStepperMGR::setInstance(manager);
}

CConsoleStepperMGR::CConsoleStepperMGR() = default;

// Defined here, where CCNSHandler is a complete type, because unique_ptr needs the full type to
// delete the handler.
CConsoleStepperMGR::~CConsoleStepperMGR() = default;

void CConsoleStepperMGR::doCreateSubSystem()
{
    m_handler = std::make_unique<CCNSHandler>(getThread());
}

bool CConsoleStepperMGR::doReadConfiguration()
{
    // Without a handler the phase reports failure instead of passing over the missing
    // configuration.
    return m_handler != nullptr && m_handler->readConfiguration();
}

void CConsoleStepperMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    // The token is not kept, so this manager does not hold the phase open.
    static_cast<void>(token);
}

void CConsoleStepperMGR::doCalibrate(SYMI::CStepTokenPtr token)
{
    // The handler keeps the token until its calibration has ended.
    if (m_handler != nullptr)
        m_handler->calibrate(token);
}

void CConsoleStepperMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    static_cast<void>(token);
}

void CConsoleStepperMGR::doTerminate()
{
    m_handler.reset();
}

} // namespace CNSKR7
