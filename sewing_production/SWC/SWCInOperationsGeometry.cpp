// The procedures of the pattern-geometry in-operations. Each request arrives on the sewing
// controller thread and is written into the processor's control links; where the change moves
// the sewing position the processor is restarted, and where it changes the pattern's extents
// the snapshot and the coordinate limits follow.
#include "sewing_production/SWC/SWCInOperationsGeometry.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CIntervalSet.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWC/CSwcCombinationStarter.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_production/SWC/CSwcAxisRegistry.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"

#include <cmath>
#include <string>
#include <vector>

namespace SWC
{

namespace geometryin
{
// The call-log line the base writes, for the overriding procedures.
void logCall(const CInOperation& operation, const char* kind, const PARI::CParameterPtr& parameter)
{
    CSwcCallLog::add(std::string("InOp.") + operation.getName() + "." + kind + " " +
                     std::to_string(PARI::CParameter::getIdOf(parameter)));
}

// The control link plus the change, the change first put on the quantity's resolution grid;
// written as a new value. Nothing without a control link.
void applyFittedRelativeChange(CInOperation& operation, const PARI::CParameterPtr& parameter)
{
    if (parameter.isNull())
        return;
    const int id = parameter->getId();
    const PARI::CParameterPtr link = getUspProcessor()->getControlLinkParameter(id);
    if (link.isNull())
        return;
    TCSI_ASSERT(link->getId() == id);
    PARI::CParameterHandle fitted(PARI::CParameter::clone(parameter.get()));
    operation.fitToResolution(fitted);
    const PARI::CParameterPtr absolute(
        CSWCHelper::relative2Absolut(link, PARI::CParameterPtr(fitted), false));
    operation.CInOperation::notifyChange(absolute);
}

bool valueOf(const PARI::CParameterPtr& parameter, double& value)
{
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true) ||
        !parameter->hasNumericValue(PARI::TEMP, true))
        return false;
    value = parameter->getValue(PARI::TEMP, true)->getDouble();
    return true;
}
} // namespace geometryin

// ---- offset and scale in X, cutting-space width ----

void CInOpOffsetX::notifyChange(const PARI::CParameterPtr& parameter)
{
    if (isXChangeAllowed())
        CInOperation::notifyChange(parameter);
}

void CInOpOffsetX::notifyRelativeChange(const PARI::CParameterPtr& parameter)
{
    if (isXChangeAllowed())
        CInOperation::notifyRelativeChange(parameter);
}

void CInOpScaleXY::notifyRelativeChange(const PARI::CParameterPtr& parameter)
{
    geometryin::logCall(*this, "notifyRelativeChange", parameter);
    if (isXChangeAllowed())
        geometryin::applyFittedRelativeChange(*this, parameter);
}

void CInOpPatternCuttingSpaceWidth::notifyChange(const PARI::CParameterPtr& parameter)
{
    geometryin::logCall(*this, "notifyChange", parameter);
}

void CInOpPatternCuttingSpaceWidth::notifyRelativeChange(const PARI::CParameterPtr& parameter)
{
    geometryin::logCall(*this, "notifyRelativeChange", parameter);
    if (isXChangeAllowed())
        geometryin::applyFittedRelativeChange(*this, parameter);
}

// ---- tapering ----

void CInOpPatternTaperingLength::notifyChange(const PARI::CParameterPtr& parameter)
{
    geometryin::logCall(*this, "notifyChange", parameter);
    if (parameter.isNull())
        return;
    USP::IProcessor* processor = getUspProcessor();
    double step = 0.3;
    processor->getIteratorScaledExtendY(step);
    const PARI::CParameterPtr requested(PARI::CParameter::clone(parameter.get()));
    const PARI::CParameterPtr link =
        processor->getControlLinkParameter(PARI::SEW_PATTERN_TAPERING_LENGTH);
    double wanted = 0.0;
    double current = 0.0;
    if (geometryin::valueOf(requested, wanted) && geometryin::valueOf(link, current))
    {
        double difference = std::fabs(wanted - current);
        if (difference > 0.01)
        {
            // A smaller step would not change the sewn taper: at least one segment's extent.
            if (difference < step)
                difference = step;
            if (wanted < current)
                difference = -difference;
            wanted = current + difference;
        }
        requested->setTempFloat(static_cast<float>(wanted));
    }
    static_cast<void>(processor->setControlLinkValue(requested, true, true, false, PARI::TEMP));
    updateSnapShot(-1);
}

// ---- pattern offsets in a combination ----

void CInOpChangePatternOffset::notifyChange(const PARI::CParameterPtr& parameter)
{
    geometryin::logCall(*this, "notifyChange", parameter);
    ISewingController* controller = getController();
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true) ||
        !controller->isCombinationMode())
        return;
    const int id = parameter->getId();
    USP::IProcessor* processor = getUspProcessor();
    double angle = 0.0;
    if (geometryin::valueOf(
            processor->getControlLinkParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE), angle) &&
        angle != 0.0)
    {
        // A rotated combination has no meaningful balance along the machine's axes.
        if (id != PARI::SEW_CHANGE_PATTERN_OFFSET_X && id != PARI::SEW_CHANGE_PATTERN_OFFSET_Y)
            return;
        controller->changePatternOffset(PARI::CParameterPtr(new PARI::CParameter(
            id, new PARI::CVariant(parameter->getValue(PARI::TEMP, true)->getLong()))));
    }
    else
    {
        controller->changePatternOffset(parameter);
    }
    const PARI::CParameterPtr link = processor->getControlLinkParameter(id);
    if (!PARI::CParameter::hasValue(link, PARI::TEMP, true))
        return;
    // Forced: the value may not have changed, but the processor must re-evaluate the link.
    static_cast<void>(processor->setControlLinkValue(
        PARI::CParameterPtr(new PARI::CParameter(
            id, new PARI::CVariant(link->getValue(PARI::TEMP, true)->getLong()))),
        true, true, true, PARI::TEMP));
}

// ---- horizontal mirroring ----

void CInOpMirrorHorizontal::notifyChange(const PARI::CParameterPtr& parameter)
{
    CInOperation::notifyChange(parameter);
    ISewingController* controller = getController();
    CSwcCombinationStarter* starter = controller->getCombinationStarter();
    TCSI_ASSERT(starter != nullptr);
    starter->rewindAndStart(CSWCHelper::getCurrentPatternIndex(), -1, -1);
    if (PARI::CParameter::getIdOf(parameter) != PARI::SEW_COMBINATION_MIRROR_HORIZONTAL)
        return;
    USP::AElementPtr combination;
    if (!controller->getCurrentCombination(combination))
        return;
    const int pattern = CSWCHelper::getCurrentPatternIndex();
    static_cast<void>(controller->reselectCombination(combination));
    static_cast<void>(CSWCHelper::rewind(pattern, -1, -1));
}

// ---- allowed needle-bar range ----

void CInOpAllowedNeedleBarRange::notifyChange(const PARI::CParameterPtr& parameter)
{
    geometryin::logCall(*this, "notifyChange", parameter);
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return;
    ISewingController* controller = getController();
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    static const std::vector<double> none;
    const std::vector<double>& list = value->isDoubleList() ? value->getDoubleList() : none;
    if (!value->isDoubleList() || !CIntervalSet::isValidRangeList(list))
    {
        // Read by its ends it would give a negative width or a range wider than the tools allow.
        trace(TCSI::eError, "CInOpAllowedNeedleBarRange: TAV_ALLOWED_NEEDLE_BAR_RANGE with " +
                                std::to_string(list.size()) +
                                " values is not an ascending list of pairs; "
                                "SEW_RESTRICTED_RANGE_X is left as it is");
    }
    else
    {
        const double low = list.empty() ? 0.0 : list.front();
        const double high = list.empty() ? 0.0 : list.back();
        float width = static_cast<float>(high - low);
        const CSwcConfiguration* configuration = controller->getConfiguration();
        float tolerance =
            configuration != nullptr ? configuration->getRestrictedRangeXTolerance() : 0.0F;
        if (std::fabs(tolerance) > std::fabs(width))
            tolerance = width;
        float minimum = 0.0F;
        float maximum = 0.0F;
        CSwcLogicalAxis* axis = CSwcAxisRegistry::getInstance().getNeedlePositionXAxis();
        if (axis != nullptr)
        {
            axis->getMaxNegativeValue(minimum);
            axis->getMaxValue(maximum);
        }
        // Narrower than the needle's travel: keep the tolerance inside the allowed range.
        if (maximum - minimum > width)
            width -= tolerance;
        else
            width += tolerance;
        static_cast<void>(getUspProcessor()->setControlLinkRange(
            PARI::CParameterPtr(new PARI::CParameter(
                PARI::SEW_RESTRICTED_RANGE_X, new PARI::CVariant(0.0F),
                new PARI::CVariant(-width / 2.0F), new PARI::CVariant(width / 2.0F))),
            true, true, true));
    }
    controller->setNeedleBarRangeCondition(controller->checkCollision());
    controller->updateSnapshot(false, -1);
    static_cast<void>(controller->setMaxDifferenceCoords(false));
}

} // namespace SWC
