/*
 * Turns a stitch size into a default thread tension and carries the user's deviation over to it. A
 * scale notification reads width and length, asks the active table for the tension, then either
 * shifts the axis offset or publishes the DEFAULT layer and after it the TEMP layer. The size of
 * the last publication and the first-notification flag link one call to the next, so
 * initLastScales belongs before the activation that starts a pattern. Without loadTables the table
 * gives no tension and a notification ends without effect.
 */
#include "sewing_production/SWC/CSwcTTShifterStrategyRegularPracticalStitchPattern.h"

#include "io/PDU/CCorrectionTableHolder.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"
#include "sewing_production/SWC/CSwcThreadTensionOneDimensionTable.h"
#include "sewing_production/SWC/CSwcThreadTensionTable.h"
#include "sewing_production/SWC/SWCStitchPatternShifters.h"

#include <cmath>

namespace SWC
{

namespace
{

// The value is dereferenced unchecked, so callers ask hasNumericTensionLayer about the same layer
// first.
double tensionLayerValue(const PARI::CParameterPtr& parameter, int layer)
{
    return parameter->getValue(layer, false)->getFloat();
}

bool hasNumericTensionLayer(const PARI::CParameterPtr& parameter, int layer)
{
    return parameter->isLayerSet(layer) && parameter->hasNumericValue(layer, false);
}

// Whether SEW_SHOW_THREAD_TENSION_STRATEGY was last published with the value false.
bool isStrategyHidden()
{
    const PARI::CParameterPtr show =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY);
    // The key is a bool, so a value it holds is one.
    return PARI::CParameter::hasValue(show, PARI::TEMP, true) &&
           !show->getValue(PARI::TEMP, true)->getBool();
}

// The new parameter gets limits of its own instead of pointers into the control link's parameter;
// a missing limit stays null.
PARI::CVariant* copyOfTensionLimit(const PARI::CVariant* value)
{
    return value != nullptr ? new PARI::CVariant(*value) : nullptr;
}

} // namespace

// The active table points into m_oneDimensionTable, so that member has to stay declared before
// m_activeTable. The table merely keeps the reference to this half-built object and does not call
// it yet.
CSwcTTShifterStrategyRegularPracticalStitchPattern::
    CSwcTTShifterStrategyRegularPracticalStitchPattern(CSwcConfiguration* configuration)
    : ISwcThreadTensionShifter(configuration),
      m_oneDimensionTable(std::make_unique<CSwcThreadTensionOneDimensionTable>(*this)),
      m_serializableTable(std::make_unique<CSwcThreadTensionTable>()),
      m_activeTable(m_oneDimensionTable.get())
{
}

// Tables that were never loaded (a termination before the configuration was read) need no
// care: the handles are simply absent.
CSwcTTShifterStrategyRegularPracticalStitchPattern::
    ~CSwcTTShifterStrategyRegularPracticalStitchPattern() = default;

bool CSwcTTShifterStrategyRegularPracticalStitchPattern::loadTables()
{
    // Both results are stored before they are combined, so a false from one does not keep the
    // other tables from loading. The factor table has no say in the result.
    const bool oneDimension = m_oneDimensionTable->load();
    const bool serializable = m_serializableTable->load();
    m_factorTable = loadTable(CLASS_NAME);
    setActiveTable(m_oneDimensionTable.get());
    return oneDimension && serializable;
}

// The pointer is not owned: the table must live as long as it is active. A later loadTables
// replaces the choice with the one-dimension table.
void CSwcTTShifterStrategyRegularPracticalStitchPattern::setActiveTable(
    ISwcThreadTensionTable* table)
{
    TCSI_ASSERT(table != nullptr);
    m_activeTable = table;
}

// Sizes are kept in millimetres, scale times full range: a scale of 0.5 over a range of 9 mm is
// remembered as 4.5. A scale without a value leaves the size remembered earlier.
void CSwcTTShifterStrategyRegularPracticalStitchPattern::initLastScales()
{
    double scale = 0.0;
    if (getControlLinkValue(PARI::SEW_SCALE_X, scale))
    {
        double range = 0.0;
        getNeedleRangeMm(range);
        m_lastScaleX = scale * range;
    }
    if (getControlLinkValue(PARI::SEW_SCALE_Y, scale))
    {
        double feed = 0.0;
        getMaxWorkFeedMm(feed);
        m_lastScaleY = scale * feed;
    }
    m_firstNotification = true;
}

void CSwcTTShifterStrategyRegularPracticalStitchPattern::activate()
{
    static_cast<void>(
        notifyScaleChanged(getUspProcessor()->getControlLinkParameter(PARI::SEW_SCALE_X)));
}

bool CSwcTTShifterStrategyRegularPracticalStitchPattern::getCorrespondingThreadTensionValue(
    double aKey1, double aKey2, double& aValue)
{
    return m_activeTable->getCorrespondingThreadTensionValue(aKey1, aKey2, aValue);
}

// The one-key form bypasses the active table and reads the breakpoints shared through the
// configuration.
bool CSwcTTShifterStrategyRegularPracticalStitchPattern::getCorrespondingThreadTensionValue(
    double aKey, double& aValue)
{
    CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern::getPracticalTable(*getConfiguration())
        .lookUp(aKey, aValue);
    return true;
}

// Without a loaded factor table the caller's value stands. notifyScaleChanged passes in 0.0 and
// takes a 0.0 that comes back as no factor.
void CSwcTTShifterStrategyRegularPracticalStitchPattern::getUserValueFactor(double width,
                                                                            double length,
                                                                            double& factor)
{
    if (m_factorTable == nullptr || !m_factorTable->isLoaded())
        return;
    getCorrespondingThreadTensionValue(width, length, factor, m_factorTable.get());
}

// Example: DEFAULT 3.0 and TEMP 3.5 give a deviation of 0.5. If the table says 4.0 for the new
// size and the factor goes from 1.0 to 0.8, DEFAULT becomes 4.0 and TEMP 4.0 + 0.5 * 0.8 / 1.0 =
// 4.4.
bool CSwcTTShifterStrategyRegularPracticalStitchPattern::notifyScaleChanged(
    const PARI::CParameterPtr&)
{
    USP::IProcessor* processor = getUspProcessor();
    const PARI::CParameterPtr tension =
        processor->getControlLinkParameter(PARI::SEW_THREAD_TENSION);
    if (tension.isNull())
        return false;
    const PARI::CParameterPtr copy(PARI::CParameter::clone(tension.get()));
    const double width = getStitchWidthMm();
    const double length = getStitchLengthMm();
    double tableValue = 0.0;
    if (!getCorrespondingThreadTensionValue(width, length, tableValue))
        return false;
    // Taken before the new default is published, since it is measured against the old one. It
    // stays 0 when either layer has no number, and TEMP then follows the table value exactly.
    double delta = 0.0;
    if (hasNumericTensionLayer(copy, PARI::TEMP) && hasNumericTensionLayer(copy, PARI::DEFAULT))
        delta = tensionLayerValue(copy, PARI::TEMP) - tensionLayerValue(copy, PARI::DEFAULT);

    // With a table value of 4.0 and a user value of 3.5 the offset becomes 0.5. This branch leaves
    // the remembered size and the first-notification flag alone, so a later publication still
    // scales from the last published size. A hidden strategy without a numeric DEFAULT goes on to
    // publish.
    if (isStrategyHidden() && hasNumericTensionLayer(copy, PARI::DEFAULT))
    {
        const double base = hasNumericTensionLayer(copy, PARI::USER)
                                ? tensionLayerValue(copy, PARI::USER)
                                : tensionLayerValue(copy, PARI::DEFAULT);
        getThreadTensionAxis().setOffset(static_cast<float>(tableValue - base));
        return true;
    }

    // Clears what the hidden branch may have left; otherwise the correction would be added on top
    // of the published tension.
    getThreadTensionAxis().setOffset(0.0F);
    double lastFactor = 0.0;
    double newFactor = 0.0;
    // The old factor has to be read before the remembered size is overwritten below.
    getUserValueFactor(m_lastScaleX, m_lastScaleY, lastFactor);
    getUserValueFactor(width, length, newFactor);
    m_lastScaleX = width;
    m_lastScaleY = length;
    // Without a factor at the remembered size the user's deviation moves along unscaled.
    double newTemp = tableValue + delta;
    if (lastFactor != 0.0)
    {
        const double scaled = tableValue + delta * newFactor / lastFactor;
        // A tiny old factor can make the quotient overflow; the unscaled sum is kept then.
        if (std::isfinite(scaled))
            newTemp = scaled;
    }

    const PARI::CParameterPtr published(new PARI::CParameter(
        PARI::SEW_THREAD_TENSION, new PARI::CVariant(static_cast<float>(tableValue)),
        copyOfTensionLimit(tension->getMin()), copyOfTensionLimit(tension->getMax())));
    static_cast<void>(processor->setControlLinkValue(published, true, true, true, PARI::DEFAULT));
    if (!m_firstNotification)
    {
        // Fetched again after the default was published, so that the clone to which TEMP is added
        // does not start from the parameter read at the top.
        const PARI::CParameterPtr current =
            processor->getControlLinkParameter(PARI::SEW_THREAD_TENSION);
        if (!current.isNull())
        {
            const PARI::CParameterPtr withTemp(PARI::CParameter::clone(current.get()));
            withTemp->setTempFloat(static_cast<float>(newTemp));
            static_cast<void>(
                processor->setControlLinkValue(withTemp, true, true, false, PARI::TEMP));
        }
    }
    m_firstNotification = false;
    return true;
}

} // namespace SWC
