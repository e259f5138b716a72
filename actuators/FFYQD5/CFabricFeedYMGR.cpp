/*
 * Owns the fabric feed handler from subsystem creation to termination and passes configuration and
 * calibration on to it.
 */
#include "actuators/FFYQD5/CFabricFeedYMGR.h"

#include "actuators/FFYQD5/CFFYHandler.h"

namespace FFYQD5
{

void CFabricFeedYMGR::create()
{
    auto* manager = new CFabricFeedYMGR();
    SYMI::registerThreadOwner(manager);
    FFYI::IFabricFeedYMGR::setInstance(manager);
}

CFabricFeedYMGR::CFabricFeedYMGR() = default;

// Defined here because destroying the handler's unique_ptr needs the complete CFFYHandler type.
CFabricFeedYMGR::~CFabricFeedYMGR() = default;

void CFabricFeedYMGR::doCreateSubSystem()
{
    m_handler = std::make_unique<CFFYHandler>(getThread());
}

bool CFabricFeedYMGR::doReadConfiguration()
{
    // A missing handler counts as a failed configuration, whereas doCalibrate just skips it.
    return m_handler != nullptr && m_handler->readConfiguration();
}

void CFabricFeedYMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    static_cast<void>(token);
}

void CFabricFeedYMGR::doCalibrate(SYMI::CStepTokenPtr token)
{
    // Only queued: the boot does not wait for the stepper.
    if (m_handler != nullptr)
        m_handler->calibrate(false);
    static_cast<void>(token);
}

void CFabricFeedYMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    static_cast<void>(token);
}

void CFabricFeedYMGR::doTerminate()
{
    // Ends the handler before the manager's own destructor; later configuration or calibration
    // calls then meet the null checks.
    m_handler.reset();
}

} // namespace FFYQD5
