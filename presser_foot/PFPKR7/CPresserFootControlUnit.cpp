/*
 * Computes the foot's target height from a fabric thickness sample and the published settings.
 * Parameter messages set what outlasts a sample: the scaled pressure, and either the current
 * strategy set or the fixed-height mode. For each sample calculate then runs the set's three
 * strategies in a row, passing results from one to the next. The sets come from the registry, so
 * readConfiguration must have looked them up before a calculation or a change of control type.
 */
#include "presser_foot/PFPKR7/CPresserFootControlUnit.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "presser_foot/PCSI/CFabricThicknessInput.h"
#include "presser_foot/PCSI/IPCS.h"
#include "presser_foot/PFPKR7/PFPKR7Published.h"
#include "presser_foot/PFPKR7/PFPKR7TraceZone.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace PFPKR7
{

// m_pressure is not stored, since update derives it from these two limits; newly loaded limits
// therefore count from the next update on.
void CPressureChanged::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PressureMin", m_pressureMin);
    SERI::declare(context, "PressureMax", m_pressureMax);
}

// Maps percent linearly onto the configured range: with limits 200 and 1000, 50 percent gives 800
// * 50 / 100 + 200 = 600. The product comes before the division, because 50 / 100 in integers
// would be 0. Percentages above 100 are extrapolated, so 120 gives 1160.
void CPressureChanged::update(int32_t percent)
{
    const int64_t pressure =
        (static_cast<int64_t>(m_pressureMax) - m_pressureMin) * percent / 100 + m_pressureMin;
    m_pressure = static_cast<int32_t>(std::clamp<int64_t>(pressure, INT32_MIN, INT32_MAX));
}

CPresserFootControlUnit::CPresserFootControlUnit(PCS::CStrategyRegistry& registry)
    : m_registry(registry), m_pressureSetting(std::make_unique<CPressureChanged>())
{
}

CPresserFootControlUnit::~CPresserFootControlUnit() = default;

void CPresserFootControlUnit::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PressureSettings", *m_pressureSetting);
    SERI::declare(context, "UpperFeedPressureOffset", m_upperFeedPressureOffset);
    SERI::declare(context, "NewEbyFootPositionMm", m_newEbyFootPositionMm);
}

bool CPresserFootControlUnit::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(this);
    if (!loaded)
        trace(TCSI::eError, std::string(className) + " could not be loaded");
    // Read even when the unit's own record failed, so the strategy sets are looked up in either
    // case; the result is true only when both loads succeeded.
    const bool strategies = m_registry.readConfigurationAll();
    findSets();
    return loaded && strategies;
}

// Current and default set start out the same. m_defaultSet then stays as the fallback for
// onServiceOverride, while m_currentSet follows the control type; reading the configuration again
// puts it back to the default.
void CPresserFootControlUnit::findSets()
{
    m_constantSet = m_registry.find("Constant");
    m_regulationSet = m_registry.find("Regulation");
    m_floatingSet = m_registry.find("Floating");
    m_currentSet = m_registry.find(m_defaultSetName);
    m_defaultSet = m_registry.find(m_defaultSetName);
}

void CPresserFootControlUnit::initialize(SYMI::CStepTokenPtr token)
{
    m_registry.initializeAll(token);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
        PARI::TAV_PRESSER_FOOT_PRESSURE, true);
    for (int id : {PARI::TAV_PRESSER_FOOT_PRESSURE, PARI::SRC_CALIBRATION_PFP_UPPER_BOUND,
                   PARI::TAV_PRESSER_FOOT_PRESSURE_CONTROL_TYPE})
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(id, true);
    static_cast<void>(m_registry.startAll());
    // Released last, so the step stays held at least until the subscriptions and the strategies'
    // start are through.
    token = nullptr;
}

bool CPresserFootControlUnit::calculate(const PCSI::CFabricThicknessInput& sample, float& targetMm)
{
    // In this mode the configured height is the answer for any sample; no strategy runs and no set
    // is needed.
    if (m_ebyFootMode)
    {
        targetMm = static_cast<float>(m_newEbyFootPositionMm);
        return true;
    }
    targetMm = 0.0f;
    TCSI_ASSERT_TEXT(!m_currentSet.isNull() && m_currentSet->isComplete(),
                     "presser foot strategy set without all three strategies");
    // The result object is reused from sample to sample. Filling it first keeps a strategy that
    // leaves it untouched from passing on the previous sample's thickness.
    m_thicknessResult.fill(sample, 0.0f, 0.0f, false);
    static_cast<void>(m_currentSet->getFabricThickness()->calculate(sample, m_thicknessResult));
    // The pressure is the one scaled by CPressureChanged::update, not the percentage.
    m_settingInput.fill(m_pressureSetting->getPressure(), m_thicknessResult);
    static_cast<void>(
        m_currentSet->getPressureSetting()->calculate(m_settingInput, m_settingResult));
    m_controllerInput.fill(m_settingResult.requiredPressure, m_thicknessResult);
    static_cast<void>(
        m_currentSet->getPressureController()->calculate(m_controllerInput, m_controllerResult));
    targetMm = m_controllerResult.actuatorTarget;
    return true;
}

// Answers a request for a new pressure but changes nothing in the unit itself: m_pressureSetting
// follows only when the changed parameter arrives in the other receive.
void CPresserFootControlUnit::receive(const PARI::CMsgPARChangeParameter& message)
{
    const PARI::CParameterPtr requested = message.getParameter();
    if (requested.isNull() || requested->getId() != PARI::TAV_PRESSER_FOOT_PRESSURE)
        return;
    const std::optional<int32_t> percent = valueOf(requested);
    if (!percent)
        return;
    PARI::CParameterPtr answer(
        new PARI::CParameter(PARI::TAV_PRESSER_FOOT_PRESSURE, new PARI::CVariant(PRESSURE_DEFAULT),
                             new PARI::CVariant(PRESSURE_MIN), new PARI::CVariant(PRESSURE_MAX)));
    answer->setTempLong(*percent);
    static_cast<void>(send(answer));
}

void CPresserFootControlUnit::receive(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr changed = message.getParameter();
    const std::optional<int32_t> value = valueOf(changed);
    // The getId call below has no null check of its own and relies on valueOf returning nothing
    // for a null parameter.
    if (!value)
        return;
    switch (changed->getId())
    {
    case PARI::TAV_PRESSER_FOOT_PRESSURE:
        onPressure(*value);
        break;
    case PARI::TAV_PRESSER_FOOT_PRESSURE_CONTROL_TYPE:
        onControlType(*value);
        break;
    case PARI::SRC_CALIBRATION_PFP_UPPER_BOUND:
        onServiceOverride(*value);
        break;
    default:
        break;
    }
}

// The offset is in percentage points and is added before the scaling: with an offset of 10, 40
// percent becomes 50. The sum is limited to the permitted percentages. The upper feed's state is
// looked up when a pressure arrives.
void CPresserFootControlUnit::onPressure(int32_t percent)
{
    const std::optional<int32_t> upperFeed = publishedLong(PARI::TAV_UPPER_FEED_IS_ACTIVATED);
    if (upperFeed && *upperFeed != 0)
    {
        const int64_t raised = static_cast<int64_t>(percent) + m_upperFeedPressureOffset;
        percent = static_cast<int32_t>(
            std::max<int64_t>(std::min<int64_t>(raised, PRESSURE_MAX), PRESSURE_MIN));
    }
    m_pressureSetting->update(percent);
}

// Type 3 sets only the flag and leaves the current set as it is; an unknown type changes nothing.
// No case clears the flag, so callers do that first.
void CPresserFootControlUnit::applyControlType(int32_t type)
{
    switch (type)
    {
    case 0:
    case 2:
        m_currentSet = m_constantSet;
        break;
    case 1:
        m_currentSet = m_regulationSet;
        break;
    case 3:
        m_ebyFootMode = true;
        break;
    default:
        break;
    }
}

void CPresserFootControlUnit::onControlType(int32_t type)
{
    // The service value takes precedence while it is set.
    const std::optional<int32_t> service = publishedLong(PARI::SRC_CALIBRATION_PFP_UPPER_BOUND);
    // Returning here does not lose the type: onServiceOverride reads it from the published
    // parameter once the service value is back at 0.
    if (service && *service != 0)
        return;
    m_ebyFootMode = false;
    applyControlType(type);
}

// With control type 1 published, a service value of -1 selects the constant set, and a return to 0
// brings the regulation set back. A value not handled here, such as 5, ends the fixed-height mode,
// keeps the current set and still holds off onControlType.
void CPresserFootControlUnit::onServiceOverride(int32_t value)
{
    m_ebyFootMode = false;
    if (value == 0)
    {
        const std::optional<int32_t> type =
            publishedLong(PARI::TAV_PRESSER_FOOT_PRESSURE_CONTROL_TYPE);
        // No control type has been published yet, so the configured default applies.
        if (!type)
            m_currentSet = m_defaultSet;
        else
            applyControlType(*type);
    }
    if (value == -1)
        m_currentSet = m_constantSet;
    else if (value == 1)
        m_currentSet = m_regulationSet;
    else if (value == 2)
        m_ebyFootMode = true;
}

void CPresserFootControlUnit::receive(const MSGI::CMsgValue& message)
{
    // Values with other names leave the switch alone; 0 turns it off and any other number turns it
    // on.
    if (message.getValueName() == LOG_VALUE)
        m_logSwitch = message.getValue() != 0.0;
}

// An empty name means that no set is selected.
std::string CPresserFootControlUnit::getCurrentSetName() const
{
    return m_currentSet.isNull() ? std::string() : m_currentSet->getName();
}

} // namespace PFPKR7
