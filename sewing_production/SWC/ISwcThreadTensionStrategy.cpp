/*
 * Measures the stitch and looks up tension values for the strategies derived from it. Scales come
 * from the processor's control links and travel limits from the axis registry; both are read at
 * each call, so no measurement is kept here. The notifications and activate are defaults without
 * effect, which a subclass overrides where it needs them.
 */
#include "sewing_production/SWC/ISwcThreadTensionStrategy.h"

#include "io/PDU/CCorrectionTableHolder.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_production/SWC/CSwcAxisRegistry.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"

#include <cmath>
#include <string>

namespace SWC
{

ISwcThreadTensionStrategy::ISwcThreadTensionStrategy(CSwcConfiguration* configuration)
    : m_configuration(configuration)
{
    TCSI_ASSERT(configuration != nullptr);
}

ISwcThreadTensionStrategy::~ISwcThreadTensionStrategy() = default;

void ISwcThreadTensionStrategy::notifyNewNeedlePosition(float, float) {}

void ISwcThreadTensionStrategy::notifyNewThreadConsumption(float) {}

bool ISwcThreadTensionStrategy::notifyScaleChanged(const PARI::CParameterPtr&)
{
    return false;
}

void ISwcThreadTensionStrategy::activate() {}

void ISwcThreadTensionStrategy::getCorrespondingThreadTensionValue(
    double aKey1, double aKey2, double& aValue, const PDU::CCorrectionTableHolder* table) const
{
    if (table == nullptr)
        return;
    // Whole millimetres of width truncated toward zero, so a slightly negative width reads
    // row 0 on both sides.
    const double lowerRow = std::trunc(aKey1);
    const double upperRow = std::trunc(aKey1 + 1.0);
    // Width 2.3 and length 4 read keys 24 and 34; with 1.0 and 2.0 stored there, the blend at 0.3
    // gives 1.3. Lengths have to stay below 10, since width 2 with length 10 makes key 30, which
    // is the start of row 3.
    const double lower = table->interpolate(10.0 * lowerRow + aKey2);
    const double upper = table->interpolate(10.0 * upperRow + aKey2);
    double t = aKey1 - lowerRow;
    if (t < 0.0)
        t = -t;
    aValue = lower + (upper - lower) * t;
}

void ISwcThreadTensionStrategy::getNeedleRangeMm(double& out) const
{
    CSwcLogicalAxis* axis = CSwcAxisRegistry::getInstance().getNeedlePositionXAxis();
    if (axis == nullptr)
    {
        out = 5.5;
        return;
    }
    float most = 0.0F;
    float mostNegative = 0.0F;
    axis->getMaxValue(most);
    axis->getMaxNegativeValue(mostNegative);
    // The negative limit keeps its sign, so limits of 4.5 and -4.5 give a range of 9.0.
    out = static_cast<double>(most) - static_cast<double>(mostNegative);
}

void ISwcThreadTensionStrategy::getMaxWorkFeedMm(double& out) const
{
    CSwcLogicalAxis* axis = CSwcAxisRegistry::getInstance().getFabricFeedYAxis();
    if (axis == nullptr)
    {
        out = 5.0;
        return;
    }
    float most = 0.0F;
    axis->getMaxValue(most);
    out = most;
}

std::unique_ptr<PDU::CCorrectionTableHolder> ISwcThreadTensionStrategy::loadTable(const char* name)
{
    auto table = std::make_unique<PDU::CCorrectionTableHolder>(name, 1);
    if (!table->isLoaded())
    {
        trace(TCSI::eWarning, std::string("thread tension: the correction table \"") + name +
                                  "\" (object 1) is not in storage; it corrects nothing");
    }
    // Returned even when nothing was loaded, so a non-null pointer does not mean that the table
    // has values.
    return table;
}

bool ISwcThreadTensionStrategy::getEffectiveValue(const PARI::CParameterPtr& parameter, double& out)
{
    // The null test must come first, as the second test dereferences the parameter. On false, out
    // keeps what the caller put there.
    if (parameter.isNull() || !parameter->hasNumericValue(PARI::TEMP, true))
        return false;
    // The float itself: getDouble cuts to five decimals, and 0.35 would read 0.34999.
    out = parameter->getValue(PARI::TEMP, true)->getFloat();
    return true;
}

bool ISwcThreadTensionStrategy::getControlLinkValue(int id, double& out)
{
    return getEffectiveValue(getUspProcessor()->getControlLinkParameter(id), out);
}

double ISwcThreadTensionStrategy::getStitchWidthMm() const
{
    double scale = 0.0;
    // A result of 0.0 can also come from a scale of 0, so callers cannot tell the two apart. A
    // scale of 0.5 over the fallback range of 5.5 gives 2.75.
    if (!getControlLinkValue(PARI::SEW_SCALE_X, scale))
        return 0.0;
    double range = 0.0;
    getNeedleRangeMm(range);
    return scale * range;
}

double ISwcThreadTensionStrategy::getStitchLengthMm() const
{
    double scale = 0.0;
    // Same rule as for the width: a scale of 0.5 with the fallback feed of 5.0 gives 2.5.
    if (!getControlLinkValue(PARI::SEW_SCALE_Y, scale))
        return 0.0;
    double feed = 0.0;
    getMaxWorkFeedMm(feed);
    return scale * feed;
}

CSwcLogicalAxis& ISwcThreadTensionStrategy::getThreadTensionAxis()
{
    CSwcLogicalAxis* axis = CSwcAxisRegistry::getInstance().getThreadTensionAxis();
    // There is no fallback here, unlike in the measurements above: the axis has to be in the
    // registry before a strategy asks for it.
    TCSI_ASSERT(axis != nullptr);
    return *axis;
}

} // namespace SWC
