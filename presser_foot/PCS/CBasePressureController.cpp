/*
 * Turns a pressure sample into an actuator target by comparing the spring's force with the
 * required pressure and handing the difference, as spring travel, to a variant's controller. The
 * variant must pass its parts to setVariant first; initialize then makes the window observer, and
 * start resets the controller for a new run. From then on calculate handles one sample per call
 * and ends in trace, which publishes the members calculate has left behind.
 */
#include "presser_foot/PCS/CBasePressureController.h"

#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "presser_foot/PCS/PCSTraceZone.h"
#include "presser_foot/PCSI/CPressureControllerInput.h"
#include "presser_foot/PCSI/CPressureControllerResult.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PCS
{

void CBasePressureController::CBaseConfig::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "DefActuatorLimit", defActuatorLimit);
    SERI::declare(context, "ControlFactor", controlFactor);
    SERI::declare(context, "MinPressureOffset", minPressureOffset);
    SERI::declare(context, "MinPressureFactor", minPressureFactor);
}

CBasePressureController::CWindowObserver::CWindowObserver()
{
    registerWindow(WINDOW, 0);
}

void CBasePressureController::CWindowObserver::receive(
    const UMSI::CMsgUMSPositionWindowReached& message)
{
    m_inWindow = message.getInWindow();
}

bool CBasePressureController::CWindowObserver::isControlWindowOpen() const
{
    return UMSI::CMsgUMSDriveState::getLastState() == 0 || m_inWindow;
}

// The strategy base is constructed before the members and destroyed after them, so the plain
// pointer to the shared configuration stays valid for m_baseConfig's whole life.
CBasePressureController::CBasePressureController()
    : m_baseConfig(std::make_unique<CBaseConfig>(&getSharedConfig()))
{
}

CBasePressureController::~CBasePressureController() = default;

// Neither pointer is owned here, so the variant must keep both objects alive while this one uses
// them.
void CBasePressureController::setVariant(CBasePCSConfig* strategyConfig, CBaseStrategy* calculation)
{
    m_strategyConfig = strategyConfig;
    m_calculation = calculation;
}

void CBasePressureController::serializeAttributes(SERI::ISerContext& context)
{
    TCSI_ASSERT(m_strategyConfig != nullptr);
    CBasePCSStrategy::serializeAttributes(context);
    SERI::declare(context, "BaseConfig", *m_baseConfig);
    SERI::declare(context, "Strategy", *m_strategyConfig);
}

void CBasePressureController::initialize(SYMI::CStepTokenPtr token)
{
    CBasePCSStrategy::initialize(std::move(token));
    m_calculation->reset();
    // A second initialise must not leave the first observer in the window.
    m_windowObserver.reset();
    // Assignment alone would construct the new observer while the old one still exists.
    m_windowObserver = std::make_unique<CWindowObserver>();
}

void CBasePressureController::start()
{
    CBasePCSStrategy::start();
    m_calculation->reset();
}

bool CBasePressureController::calculate(const PCSI::CPressureControllerInput& input,
                                        PCSI::CPressureControllerResult& result)
{
    // The initialised flag also vouches for m_windowObserver, which is dereferenced below.
    TCSI_ASSERT_TEXT(isInitialized() && isConfigured() && isStarted(),
                     "a pressure controller calculates only initialised, configured and started");
    float correction = 0.0f;
    if (!input.actuatorMoving && m_windowObserver->isControlWindowOpen())
    {
        // Skipped samples take no time stamp, so the first computed one after a pause passes the
        // whole gap to the controller.
        takeTimeStamp(input.timeStamp);
        const CSharedGeneralConfig& shared = getSharedConfig();
        const float rate = shared.getSpringRate();
        // With a preload of 5 N, a rate of 2 N/mm, a thickness of 3 mm and the actuator at 1 mm,
        // this gives 5 + 2 x 2 = 9 N. If 12 N are required, the deviation is 3 N, or 1.5 mm of
        // spring travel.
        m_pressureOnFabric =
            shared.getSpringPreload() + rate * (input.calculatedThickness - input.actuatorPosition);
        m_pressureRequired = static_cast<float>(input.requiredPressure / 1000.0) +
                             rate * input.steadyThickness * (1.0f - m_baseConfig->controlFactor);
        const float minimum = input.steadyThickness * m_baseConfig->minPressureFactor +
                              m_baseConfig->minPressureOffset;
        if (m_pressureRequired < minimum)
            m_pressureRequired = minimum;
        m_deviationPressure = m_pressureRequired - m_pressureOnFabric;
        m_deviationDistance = m_deviationPressure / rate;
        correction = m_calculation->compute(m_deviationDistance, getElapsedUs());
    }
    // Subtracted because a lower actuator position compresses the spring further and so raises the
    // pressure. Without a computed correction the target is the present position.
    result.actuatorTarget = input.actuatorPosition - correction;
    m_distanceCorrection = correction;
    trace();
    return true;
}

void CBasePressureController::trace()
{
    if (!traceDue())
        return;
    static const char* const suffixes[eObservableCount] = {
        "_PressureOnFabric[N]: ", "_PressureRequired[N]: ", "_DeviationDistance[mm]: ",
        "_DistanceCorrection[mm]: ", "_DeviationPressure[N]: "};
    for (int i = 0; i < eObservableCount; ++i)
    {
        // Made on the first due trace, when the virtual getStrategyName reaches the variant; a
        // call from this class's constructor would not. The suffixes must stay in the order of
        // EObservable.
        if (m_observables[i] == nullptr)
            m_observables[i] = std::make_unique<TCSI::CObservableFloat>(
                std::string(getStrategyName()) + suffixes[i], traceZone, 0.0f);
    }
    m_observables[ePressureOnFabric]->setValue(m_pressureOnFabric);
    m_observables[ePressureRequired]->setValue(m_pressureRequired);
    m_observables[eDeviationDistance]->setValue(m_deviationDistance);
    m_observables[eDistanceCorrection]->setValue(m_distanceCorrection);
    m_observables[eDeviationPressure]->setValue(m_deviationPressure);
}

} // namespace PCS
