/*
 * Owns the thread tension handler and passes the start-up phases on to it: doCreateSubSystem
 * builds it on the manager's thread, then it reads its configuration and calibrates, until
 * doTerminate destroys it.
 */
#include "actuators/TTAKR7/CThreadingRegulationMGR.h"

#include "actuators/TTAKR7/CTTAHandler.h"

namespace TTAKR7
{

void CThreadingRegulationMGR::create()
{
    auto* manager = new CThreadingRegulationMGR();
    SYMI::registerThreadOwner(manager);
    TTAI::IThreadTensionAdjustmentMGR::setInstance(manager);
}

CThreadingRegulationMGR::CThreadingRegulationMGR() = default;

CThreadingRegulationMGR::~CThreadingRegulationMGR() = default;

void CThreadingRegulationMGR::doCreateSubSystem()
{
    m_handler = std::make_unique<CTTAHandler>(getThread());
}

bool CThreadingRegulationMGR::doReadConfiguration()
{
    // Without a handler this reports failure, so doCreateSubSystem has to come first.
    return m_handler != nullptr && m_handler->readConfiguration();
}

void CThreadingRegulationMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    // Nothing to prepare here; the token is not kept, so this phase is not held.
    static_cast<void>(token);
}

void CThreadingRegulationMGR::doCalibrate(SYMI::CStepTokenPtr token)
{
    // The handler keeps the token until its calibration has ended.
    if (m_handler != nullptr)
        m_handler->calibrate(token);
}

void CThreadingRegulationMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    static_cast<void>(token);
}

void CThreadingRegulationMGR::doTerminate()
{
    // From here on doCalibrate does nothing and doReadConfiguration returns false.
    m_handler.reset();
}

} // namespace TTAKR7
