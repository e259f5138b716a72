// The shared base of in- and out-operations: stitch and snapshot refreshes through the sewing
// controller, and the two ways of putting a parameter on a grid.
#include "sewing_production/SWC/CSwcInOutOperation.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "serialisation/BTI/TextUtilities.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_production/SWC/CSwcAxisRegistry.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace SWC
{

namespace
{
// The step computations divide without checking every divisor, so a zero span can reach this point
// as infinity or NaN. NaN fails both tests, and infinity would pass the second one alone.
bool isUsableStep(double step)
{
    return std::isfinite(step) && step > 0.0;
}

// The needle position X's span in motor steps and in millimetres. Its step limits come
// negated from the axis, so only the magnitude of their difference counts.
void needleSpan(int64_t& steps, double& mm)
{
    // Zeroing first means a missing axis reports an empty span, which the callers turn into a step
    // that isUsableStep rejects or into 0.
    steps = 0;
    mm = 0.0;
    CSwcLogicalAxis* axis = CSwcAxisRegistry::getInstance().getNeedlePositionXRole();
    if (axis == nullptr)
        return;
    int32_t low = 0;
    int32_t high = 0;
    // The argument type picks the overload: int32_t asks the axis for motor steps, float for
    // millimetres.
    axis->getMaxNegativeValue(low);
    axis->getMaxValue(high);
    // Widening before the subtraction keeps two limits of opposite sign from overflowing 32 bits.
    // Limits of 30 and -30 give 60 steps.
    steps = std::llabs(static_cast<int64_t>(high) - static_cast<int64_t>(low));
    float lowMm = 0.0F;
    float highMm = 0.0F;
    axis->getMaxNegativeValue(lowMm);
    axis->getMaxValue(highMm);
    mm = static_cast<double>(highMm) - static_cast<double>(lowMm);
}

double guiResolution(float configured)
{
    // A float such as 0.1F is slightly off once widened to double; rounding to thousandths removes
    // that error before it enters a division.
    double resolution = configured;
    BTI::roundToStep(resolution, 0.001);
    return resolution;
}
} // namespace

CSwcInOutOperation::CSwcInOutOperation(ISewingController* controller) : m_controller(controller)
{
    // The update helpers and resolutionStep dereference the controller without a check of their
    // own, so they depend on this precondition.
    TCSI_ASSERT(controller != nullptr);
}

CSwcInOutOperation::~CSwcInOutOperation() = default;

void CSwcInOutOperation::updateCurrentStitch(int parameterId, bool immediately)
{
    m_controller->updateCurrentStitch(parameterId, immediately);
}

void CSwcInOutOperation::updateSnapShot(int patternIndex)
{
    m_controller->updateSnapshot(false, patternIndex);
}

void CSwcInOutOperation::updateStitchAndSnapShot(int patternIndex)
{
    updateCurrentStitch(-1, false);
    updateSnapShot(patternIndex);
}

// Both arguments are plain ints, and the pattern index comes first here; the compiler will not
// notice them swapped.
void CSwcInOutOperation::updateStitchAndSnapShot(int patternIndex, int parameterId)
{
    updateCurrentStitch(parameterId, false);
    updateSnapShot(patternIndex);
}

double CSwcInOutOperation::resolutionStep(int parameterId) const
{
    const CSwcConfiguration* configuration = m_controller->getConfiguration();
    if (configuration == nullptr)
        return 0.0;
    int64_t steps = 0;
    double mm = 0.0;
    switch (parameterId)
    {
    // In each case the machine resolution is asked first, so it wins when both flags are set.
    case PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH:
        if (configuration->getFitCuttingSpaceWidthToResolution())
        {
            // Equal step counts with different millimetre limits give no finite step.
            needleSpan(steps, mm);
            return mm / static_cast<double>(steps);
        }
        if (configuration->getFitCuttingSpaceWidthToGUIResolution())
            return configuration->getCuttingSpaceWidthGUIResolution();
        return 0.0;
    // A scale is a fraction of the full needle span, so one motor step is 1 / steps: 4000 steps
    // give 0.00025.
    case PARI::SEW_SCALE_X:
        if (configuration->getFitScaleXToResolution())
        {
            needleSpan(steps, mm);
            return steps > 0 ? 1.0 / static_cast<double>(steps) : 0.0;
        }
        if (configuration->getFitScaleXToGUIResolution())
        {
            needleSpan(steps, mm);
            // The span divided by the screen resolution is the number of distinguishable widths: 8
            // mm at 0.1 mm makes 80, a step of 0.0125. An empty span makes this infinite, and
            // fitToResolution then leaves the parameter alone.
            return 1.0 / (mm / guiResolution(configuration->getScaleXGUIResolution()));
        }
        return 0.0;
    case PARI::SEW_SCALE_Y:
    {
        CSwcLogicalAxis* axis = CSwcAxisRegistry::getInstance().getFeedYRole();
        if (axis == nullptr)
            return 0.0;
        if (configuration->getFitScaleYToResolution())
        {
            // Unlike the needle, the feed is measured from zero to its positive limit only; a
            // limit of 200 steps gives 0.005.
            int32_t maxSteps = 0;
            axis->getMaxValue(maxSteps);
            return maxSteps > 0 ? 1.0 / static_cast<double>(maxSteps) : 0.0;
        }
        if (configuration->getFitScaleYToGUIResolution())
        {
            float low = 0.0F;
            float high = 0.0F;
            axis->getMaxNegativeValue(low);
            axis->getMaxValue(high);
            const double span = static_cast<double>(high) - static_cast<double>(low);
            return 1.0 / (span / guiResolution(configuration->getScaleYGUIResolution()));
        }
        return 0.0;
    }
    default:
        return 0.0;
    }
}

void CSwcInOutOperation::fitToResolution(PARI::CParameterHandle& parameter)
{
    if (parameter.isNull())
        return;
    const double step = resolutionStep(PARI::CParameter::getIdOf(parameter));
    if (isUsableStep(step))
        CSWCHelper::quantizeParameter(parameter, step);
}

void CSwcInOutOperation::quantizeValue(PARI::CParameterHandle& value,
                                       const PARI::CParameterHandle& limits, double step)
{
    // Both parameters need a TEMP value, although only the minimum, maximum and id of limits are
    // used; otherwise value stays as it was.
    if (value.isNull() || limits.isNull() || !PARI::CParameter::hasValue(value, PARI::TEMP, true) ||
        !PARI::CParameter::hasValue(limits, PARI::TEMP, true))
        return;
    const PARI::CVariant* low = limits->getMin();
    const PARI::CVariant* high = limits->getMax();
    double minimum = low != nullptr && !low->isEmpty() ? low->getDouble() : 0.0;
    if (minimum < 0.0)
        minimum = 0.0;
    const double maximum = high != nullptr && !high->isEmpty() ? high->getDouble() : 10000.0;

    double v = value->getValue(PARI::TEMP, true)->getFloat();
    // Adding half a step before truncating rounds to the nearest grid point: 1.3 with step 0.5
    // gives 1.55 / 0.5 = 3.1, so 3 steps or 1.5. Truncation goes towards zero for negative values,
    // but the minimum is at least 0 and lifts those anyway.
    if (isUsableStep(step))
        v = std::trunc((v + step / 2.0) / step) * step;
    // Limits apply after rounding, so they win over the grid: with a maximum of 1.2, that 1.5
    // becomes 1.2.
    if (v < minimum)
        v = minimum;
    if (v > maximum)
        v = maximum;
    // The handle is pointed at a new parameter that carries the limits actually applied, including
    // the defaults.
    value = new PARI::CParameter(limits->getId(), new PARI::CVariant(static_cast<float>(v)),
                                 new PARI::CVariant(static_cast<float>(minimum)),
                                 new PARI::CVariant(static_cast<float>(maximum)));
}

// Being static, the three take functions need no constructed operation, but the controller must
// already have the object to hand out.
CSwcCombinationStarter* CSwcInOutOperation::takeCombinationStarter(ISewingController* controller)
{
    TCSI_ASSERT(controller != nullptr);
    CSwcCombinationStarter* starter = controller->getCombinationStarter();
    TCSI_ASSERT(starter != nullptr);
    return starter;
}

CSwcFunctionChainSecuring*
CSwcInOutOperation::takeFunctionChainSecuring(ISewingController* controller)
{
    TCSI_ASSERT(controller != nullptr);
    CSwcFunctionChainSecuring* securing = controller->getFunctionChainSecuring();
    TCSI_ASSERT(securing != nullptr);
    return securing;
}

CSwcLMSSensorCB* CSwcInOutOperation::takeLMSSensorCB(ISewingController* controller)
{
    TCSI_ASSERT(controller != nullptr);
    CSwcLMSSensorCB* sensor = controller->getLMSSensorCB();
    TCSI_ASSERT(sensor != nullptr);
    return sensor;
}

} // namespace SWC
