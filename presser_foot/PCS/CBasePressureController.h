// The pressure-controller family of the pressure-control strategies, the chain's third stage:
// it moves the presser-foot actuator so that the foot presses on the fabric with the required
// pressure. The spring between actuator and foot gives the present pressure, preload plus rate
// times its compression (calculated thickness minus actuator position); the required pressure is
// raised to a minimum that grows with the steady thickness; the deviation, turned into spring
// travel through the rate, goes to the variant's controller, whose output corrects the actuator
// position. A correction is computed only while the actuator is settled and the main shaft
// stands or passes the window "FFY_Enable", which CWindowObserver follows; otherwise the target
// is the actuator position and the controller and the time measurement keep their state.
//
// Every Trace-th sample publishes five observable values named after the strategy. Stored form
// after "SharedConfig": "BaseConfig" (CBaseConfig) and the variant's "Strategy". Runs on the
// presser-foot pressure thread, where initialize makes the window observer, so that the window
// messages arrive there too.
#pragma once

#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "presser_foot/PCS/CBasePCSStrategy.h"
#include "presser_foot/PCSI/IPCS.h"
#include "serialisation/TCSI/CObservableFloat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace PCS
{

class CBasePressureController : public PCSI::IPCSPressureController, public CBasePCSStrategy
{
public:
    class CBaseConfig : public CBasePCSConfig
    {
    public:
        static constexpr const char* className = "PCS_CBasePressureController_CBaseConfig";

        explicit CBaseConfig(const CSharedGeneralConfig* shared) : m_shared(shared) {}

        const char* getName() const override { return className; }
        void serializeAttributes(SERI::ISerContext& context) override;

        // Share of the thickness-proportional spring force not added to the required pressure.
        float controlFactor = 1.0f;
        // Limit of the "Floating" and "Regulation" outputs, mm.
        float defActuatorLimit = 2.99f;
        // The minimum required pressure: offset (N) plus factor (N per mm) x steady thickness.
        float minPressureFactor = 0.6f;
        float minPressureOffset = 5.0f;

        const CSharedGeneralConfig& getShared() const { return *m_shared; }

    private:
        const CSharedGeneralConfig* m_shared;
    };

    // Follows the main-shaft window "FFY_Enable" (no minimum window time) on the thread that
    // makes it; destroying it leaves the window.
    class CWindowObserver
        : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
    {
    public:
        static constexpr const char* WINDOW = "FFY_Enable";

        CWindowObserver();
        using CMsgUMSPositionWindowReachedReceiver::receive;
        void receive(const UMSI::CMsgUMSPositionWindowReached& message) override;

        // Open while the drive is not moving the shaft to a window, or the shaft is in ours.
        bool isControlWindowOpen() const;
        bool isInWindow() const { return m_inWindow; }

    private:
        bool m_inWindow = false;
    };

    // A variant's controller: the actuator correction (mm) for a deviation (mm) after the
    // elapsed time (us).
    class CBaseStrategy
    {
    public:
        virtual ~CBaseStrategy() = default;
        virtual float compute(float deviationDistance, int32_t elapsedUs) = 0;
        virtual void reset() = 0;
    };

    // The observables in the order they are made and named.
    enum EObservable
    {
        ePressureOnFabric,
        ePressureRequired,
        eDeviationDistance,
        eDistanceCorrection,
        eDeviationPressure,
        eObservableCount
    };

    CBasePressureController();
    ~CBasePressureController() override;

    const char* getName() const override { return "CBasePressureController"; }
    void serializeAttributes(SERI::ISerContext& context) override;

    // The base initialise, the controller's reset, and a new window observer in place of any
    // earlier one, made on the calling thread.
    void initialize(SYMI::CStepTokenPtr token) override;
    bool readConfiguration() override { return loadConfiguration(); }
    // The base start and the controller's reset.
    void start() override;
    // Publishes the observables when the trace divider fires.
    void trace() override;

    // Requires initialised, configured and started (a broken invariant otherwise).
    bool calculate(const PCSI::CPressureControllerInput& input,
                   PCSI::CPressureControllerResult& result) override;

    CBaseConfig& getBaseConfig() { return *m_baseConfig; }
    const CWindowObserver* getWindowObserver() const { return m_windowObserver.get(); }
    // Null until the first trace.
    const TCSI::CObservableFloat* getObservable(EObservable which) const
    {
        return m_observables[which].get();
    }

    float getDeviationDistance() const { return m_deviationDistance; }
    float getDeviationPressure() const { return m_deviationPressure; }
    float getDistanceCorrection() const { return m_distanceCorrection; }
    float getPressureOnFabric() const { return m_pressureOnFabric; }
    float getPressureRequired() const { return m_pressureRequired; }

protected:
    void setVariant(CBasePCSConfig* strategyConfig, CBaseStrategy* calculation);

private:
    float m_deviationDistance = 0.0f;
    float m_deviationPressure = 0.0f;
    float m_distanceCorrection = 0.0f;
    float m_pressureOnFabric = 0.0f;
    float m_pressureRequired = 0.0f;
    std::unique_ptr<CBaseConfig> m_baseConfig;
    std::unique_ptr<CWindowObserver> m_windowObserver;
    CBaseStrategy* m_calculation = nullptr;
    CBasePCSConfig* m_strategyConfig = nullptr;
    std::array<std::unique_ptr<TCSI::CObservableFloat>, eObservableCount> m_observables;
};

} // namespace PCS
