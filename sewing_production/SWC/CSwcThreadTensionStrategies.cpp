/*
 * Builds every strategy up front and then switches between them by moving two plain pointers, one
 * for the shifter and one for the directional strategy. The objects stay owned by their unique_ptr
 * members, so switching neither creates nor destroys a strategy, and what one remembers survives
 * while another is current. A pattern's request passes through the configured default first and
 * replaces it only if the configuration permits. loadTables is separate from construction; until
 * it has run, the strategies that read stored tables have nothing to look up.
 */
#include "sewing_production/SWC/CSwcThreadTensionStrategies.h"

#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_production/SWC/CSwcAxisRegistry.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"
#include "sewing_production/SWC/CSwcTTShifterStrategyDependingOnDirectionAndScalings.h"
#include "sewing_production/SWC/CSwcTTShifterStrategyDependingOnDirectionOnly.h"
#include "sewing_production/SWC/CSwcTTShifterStrategyRegularPracticalStitchPattern.h"
#include "sewing_production/SWC/SWCStitchPatternShifters.h"
#include "sewing_production/SWC/SWCThreadTensionShifters.h"

#include <string>

namespace SWC
{

CSwcThreadTensionStrategies::CSwcThreadTensionStrategies(CSwcConfiguration* configuration)
    : m_configuration(configuration)
{
    // Checked before the pointer is handed to the strategies below, all of which receive it.
    TCSI_ASSERT(configuration != nullptr);
    m_needlePosition = std::make_unique<CSwcTTSNeedlePositionControlled>(configuration);
    m_dovkes = std::make_unique<CSwcTTSDovkesStrategyNeedleStrokeControlled>(configuration);
    m_signed = std::make_unique<CSwcTTSSignedNeedleStrokeControlled>(configuration);
    m_unsigned = std::make_unique<CSwcTTSUnsignedNeedleStrokeControlled>(configuration);
    m_empiricalNeedleStroke =
        std::make_unique<CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled>(configuration);
    m_empiricalScaleX =
        std::make_unique<CSwcTTShifterEmpiricalStrategyScaleXControlled>(configuration);
    m_empiricalThreadConsumption =
        std::make_unique<CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled>(configuration);
    m_decorative = std::make_unique<CSwcTTShifterStrategyDecorativeStitchPattern>(configuration);
    m_directionAndScalings =
        std::make_unique<CSwcTTShifterStrategyDependingOnDirectionAndScalings>(configuration);
    m_directionOnly =
        std::make_unique<CSwcTTShifterStrategyDependingOnDirectionOnly>(configuration);
    m_regularPractical =
        std::make_unique<CSwcTTShifterStrategyRegularPracticalStitchPattern>(configuration);
    m_practical =
        std::make_unique<CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern>(configuration);
    m_step = std::make_unique<CSwcTTShifterStrategyScaleYOnlyStepStitchPattern>(configuration);
    // Stands until the first selectDefaultShifter, which replaces it even when the configured name
    // matches nothing.
    m_shifter = m_empiricalThreadConsumption.get();
}

CSwcThreadTensionStrategies::~CSwcThreadTensionStrategies() = default;

void CSwcThreadTensionStrategies::selectDefaultShifter()
{
    // Seven of the strategies can be named as default. The pattern-specific shifters and the two
    // directional strategies have no key here, so naming one of them in the configuration leaves
    // no shifter current.
    const std::pair<const char*, ISwcThreadTensionShifter*> keys[] = {
        {"TTSNeedlePositionControlled", m_needlePosition.get()},
        {"TTSDovkesStrategyNeedleStrokeControlled", m_dovkes.get()},
        {"TTSSignedNeedleStrokeControlled", m_signed.get()},
        {"TTSUnsignedNeedleStrokeControlled", m_unsigned.get()},
        {"TTShifterEmpiricalStrategyNeedleStrokeControlled", m_empiricalNeedleStroke.get()},
        {"TTShifterEmpiricalStrategyScaleXControlled", m_empiricalScaleX.get()},
        {"TTShifterEmpiricalStrategyThreadConsumptionControlled",
         m_empiricalThreadConsumption.get()},
    };
    const std::string name = m_configuration->getDefaultThreadTensionShifter();
    m_shifter = nullptr;
    for (const auto& [key, shifter] : keys)
    {
        if (name == key)
        {
            m_shifter = shifter;
            // The emphasis is set on the matching shifter alone; the others keep theirs.
            m_shifter->setEmphasis(m_configuration->getDefaultThreadTensionShifterEmphasis());
            return;
        }
    }
}

void CSwcThreadTensionStrategies::setThreadTensionStrategy(const PARI::CParameterPtr& strategy)
{
    // Choosing the default first makes it the fallback for every case below that selects nothing:
    // a missing or non-numeric value, an unknown number or a disabled shifter. With value 2 and
    // the practical shifter disabled, for instance, the default stays current.
    selectDefaultShifter();
    CSwcLogicalAxis* axis = CSwcAxisRegistry::getInstance().getThreadTensionAxis();
    TCSI_ASSERT(axis != nullptr);
    // The reset comes before activate, because activating a shifter may write to this axis, as the
    // regular practical one does with its offset. Resetting afterwards could wipe out that fresh
    // setting.
    axis->reset();
    if (PARI::CParameter::hasValue(strategy, PARI::TEMP, true) &&
        strategy->hasNumericValue(PARI::TEMP, true))
    {
        switch (strategy->getValue(PARI::TEMP, true)->getLong())
        {
        case 1:
            if (m_configuration->getStepStitchTTShifterIsEnabled())
                m_shifter = m_step.get();
            break;
        case 2:
            if (m_configuration->getPracticalStitchTTShifterIsEnabled())
                m_shifter = m_practical.get();
            break;
        case 3:
            if (m_configuration->getDecorativeStitchTTShifterIsEnabled())
                m_shifter = m_decorative.get();
            break;
        case 4:
            if (m_configuration->getUseThreadTensionStrategyRegularPracticalStitchPattern())
            {
                // Must precede the activate call at the end, which already counts as a
                // notification. The remembered size is then that of the new pattern, and the first
                // publication leaves TEMP alone.
                m_regularPractical->initLastScales();
                m_shifter = m_regularPractical.get();
            }
            break;
        default:
            break;
        }
    }
    // Null when the configured name matched nothing and the pattern brought no shifter of its own;
    // the axis has been reset even so.
    if (m_shifter != nullptr)
        m_shifter->activate();
}

void CSwcThreadTensionStrategies::setThreadTensionStrategyDirectionalSewing(
    const PARI::CParameterPtr& strategy)
{
    // Cleared first so that each early return leaves no directional strategy current, for example
    // value 3 or a configuration that forbids directional sewing.
    m_directional = nullptr;
    if (!m_configuration->getUseThreadTensionStrategyDirectionalSewing() ||
        !PARI::CParameter::hasValue(strategy, PARI::TEMP, true) ||
        !strategy->hasNumericValue(PARI::TEMP, true))
    {
        return;
    }
    const int32_t value = strategy->getValue(PARI::TEMP, true)->getLong();
    if (value == 4)
        m_directional = m_directionOnly.get();
    else if (value == 5)
        m_directional = m_directionAndScalings.get();
    else
        return;
    // The new strategy is given the present angle at once; otherwise its emphasis would wait for
    // the next orientation change. If the link holds no value, the strategy is current but not yet
    // notified.
    const PARI::CParameterPtr angle =
        getUspProcessor()->getControlLinkParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE);
    if (PARI::CParameter::hasValue(angle, PARI::TEMP, true))
        m_directional->notifyOrientationChanged(angle);
}

bool CSwcThreadTensionStrategies::loadTables()
{
    // Stored one by one because a chain of && calls would stop loading at the first false.
    const bool regularPractical = m_regularPractical->loadTables();
    const bool directionOnly = m_directionOnly->loadTables();
    const bool directionAndScalings = m_directionAndScalings->loadTables();
    return regularPractical && directionOnly && directionAndScalings;
}

} // namespace SWC
