#include "sewing_production/SWC/CSwcTTShifterStrategyDependingOnDirectionOnly.h"

#include "io/PDU/CCorrectionTableHolder.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"

namespace SWC
{

CSwcTTShifterStrategyDependingOnDirectionOnly::CSwcTTShifterStrategyDependingOnDirectionOnly(
    CSwcConfiguration* configuration)
    : ASwcTTShifterStrategyDirectionalSewing(configuration)
{
}

// Destroyed before its table was ever loaded (a termination during start-up), it has no
// handle to give back.
CSwcTTShifterStrategyDependingOnDirectionOnly::~CSwcTTShifterStrategyDependingOnDirectionOnly() =
    default;

bool CSwcTTShifterStrategyDependingOnDirectionOnly::loadTables()
{
    m_table = loadTable(getName());
    return true;
}

void CSwcTTShifterStrategyDependingOnDirectionOnly::getCorrespondingThreadTensionValue(
    double aKey, double& aValue)
{
    if (m_table != nullptr)
        aValue = m_table->interpolate(aKey);
}

void CSwcTTShifterStrategyDependingOnDirectionOnly::notifyOrientationChanged(
    const PARI::CParameterPtr& angle)
{
    double degrees = 0.0;
    if (m_table == nullptr || !getAngleDegrees(angle, degrees))
        return;
    // A table storage does not hold would give an emphasis of 0: no upper thread at all.
    double emphasis = 1.0;
    if (m_table->isLoaded())
        getCorrespondingThreadTensionValue(degrees, emphasis);
    getThreadTensionAxis().setEmphasis(static_cast<float>(emphasis));
}

} // namespace SWC
