#include "presser_foot/PFPKR7/CPresserFootPressureMGR.h"

#include "parameters/PARI/CPublicParamSetPacker.h"
#include "presser_foot/PFPKR7/CPresserFootPressure.h"

namespace PFPKR7
{

void CPresserFootPressureMGR::create()
{
    auto* manager = new CPresserFootPressureMGR();
    SYMI::registerThreadOwner(manager);
    PFPI::IPresserFootPressureMGR::setInstance(manager);
}

CPresserFootPressureMGR::CPresserFootPressureMGR() = default;

CPresserFootPressureMGR::~CPresserFootPressureMGR() = default;

void CPresserFootPressureMGR::doCreateSubSystem()
{
    m_pressureController = std::make_unique<CPresserFootPressure>(getThread());
    m_calibrationParameters =
        std::make_unique<PARI::CPublicParamSetPacker>(CPresserFootPressure::PARAMETER_SET);
}

bool CPresserFootPressureMGR::doResolveRelations()
{
    return m_pressureController != nullptr && m_pressureController->resolveRelations();
}

bool CPresserFootPressureMGR::doReadConfiguration()
{
    // A boot whose presser foot objects did not load must not go on. The set is not one of
    // them: one that cannot be loaded is said by the persistence manager and stays empty, and
    // its readers keep their configured values, as for every set in "Params.oba".
    const bool statechart =
        m_pressureController != nullptr && m_pressureController->readConfiguration();
    if (m_calibrationParameters != nullptr)
        static_cast<void>(m_calibrationParameters->initialize());
    return statechart;
}

void CPresserFootPressureMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    if (m_pressureController != nullptr)
        m_pressureController->initialize(token);
}

void CPresserFootPressureMGR::doCalibrate(SYMI::CStepTokenPtr token)
{
    if (m_pressureController != nullptr)
        m_pressureController->calibrate(token);
}

void CPresserFootPressureMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    if (m_pressureController != nullptr)
        m_pressureController->prepareTerminate(token);
}

void CPresserFootPressureMGR::doTerminate()
{
    m_pressureController.reset();
    m_calibrationParameters.reset();
}

} // namespace PFPKR7
