// The fabric-thickness family of the pressure-control strategies, the chain's first stage: it
// classifies each sample by the main-shaft angle into the feed-dog-down window, the feed-dog-up
// window or neither. Down samples give the steady thickness (the foot presses the fabric onto
// the needle plate); a down and an up sample make a pair for the elasticity estimator; and the
// variant's calculation (CBaseStrategy) turns them into the thickness the later stages control
// with. A sample in neither window changes nothing but the new-sample flag.
//
// The windows start later as the speed rises, by the angle the shaft turns during the settling
// time at their start (0.006 degrees per millisecond and revolution per minute), and may pass 0
// degrees: an end below its begin is taken 360 degrees on. A sample with the speed flag set counts
// as down at any angle.
//
// Stored form after "SharedConfig": "BaseConfig" (CBaseConfig) and the variant's "Strategy".
// Runs on the presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePCSStrategy.h"
#include "presser_foot/PCSI/IPCS.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PCS
{

class CFabElastCurrentMsrm;

class CBaseFabricThickness : public CBasePCSStrategy, public PCSI::IPCSFabricThickness
{
public:
    class CBaseConfig : public CBasePCSConfig
    {
    public:
        static constexpr const char* className = "PCS_CBaseFabricThickness_CBaseConfig";

        explicit CBaseConfig(const CSharedGeneralConfig* shared) : m_shared(shared) {}

        const char* getName() const override { return className; }
        // The stored names are kept as they have always been spelt.
        void serializeAttributes(SERI::ISerContext& context) override;
        // Why the configuration cannot work, empty when it can.
        std::string check() const;

        int32_t elastAverageCount = 5;
        int32_t elastAverageCountMinimal = 5;
        float defaultElasticity = 0.0f;
        float feeddogAngleDownBegin = 275.0f;
        float feeddogAngleDownEnd = 90.0f;
        float feeddogAngleUpBegin = 140.0f;
        float feeddogAngleUpEnd = 220.0f;
        // Milliseconds of settling at the start of each window.
        float timeDownUnsteady = 15.0f;
        float timeUpUnsteady = 6.0f;

        const CSharedGeneralConfig& getShared() const { return *m_shared; }

    private:
        const CSharedGeneralConfig* m_shared;
    };

    class CFeedDogWindow
    {
    public:
        // The end angles are taken from the configuration at once and again after each
        // declaration of it.
        explicit CFeedDogWindow(const CBaseConfig* config);

        void updateEnds();
        // Sets inWindow and isUp for the sample; returns inWindow.
        bool classify(int32_t speed, float shaftAngle, bool speedFlag);

        float getDownEnd() const { return m_downEnd; }
        float getUpEnd() const { return m_upEnd; }
        bool isInWindow() const { return m_inWindow; }
        bool isUp() const { return m_isUp; }

    private:
        // Whether angle lies in [start, end], taken 360 degrees on when it is below start.
        static bool contains(float angle, float start, float end);

        float m_downEnd = 0.0f;
        float m_upEnd = 0.0f;
        bool m_inWindow = false;
        bool m_isUp = false;
        const CBaseConfig* m_config;
    };

    // A variant's calculation: what a down and an up sample do to the two thicknesses.
    class CBaseStrategy
    {
    public:
        virtual ~CBaseStrategy() = default;
        virtual void onFeedDogDown(int32_t speed, float footPosition, bool speedFlag) = 0;
        virtual void onFeedDogUp(int32_t speed, float footPosition,
                                 const CFabElastCurrentMsrm& estimator) = 0;

        float calculatedThickness = 0.0f;
        float steadyThickness = 0.0f;
        bool newSample = false;
    };

    CBaseFabricThickness();
    ~CBaseFabricThickness() override;

    const char* getName() const override { return "CBaseFabricThickness"; }
    void serializeAttributes(SERI::ISerContext& context) override;

    void initialize(SYMI::CStepTokenPtr token) override;
    bool readConfiguration() override { return loadConfiguration(); }
    // The base start, then the estimator's reset; the thicknesses carry over.
    void start() override;
    void trace() override {}

    bool calculate(const PCSI::CFabricThicknessInput& input,
                   PCSI::CFabricThicknessResult& result) override;

    CBaseConfig& getBaseConfig() { return *m_baseConfig; }
    const CFabElastCurrentMsrm& getEstimator() const { return *m_estimator; }
    const CFeedDogWindow& getWindow() const { return *m_window; }
    const CBaseStrategy& getCalculation() const { return *m_calculation; }

protected:
    // A variant hands over its configuration and calculation; both stay the variant's.
    void setVariant(CBasePCSConfig* strategyConfig, CBaseStrategy* calculation);
    std::string checkConfiguration() const override;

private:
    std::unique_ptr<CBaseConfig> m_baseConfig;
    std::unique_ptr<CFabElastCurrentMsrm> m_estimator;
    std::unique_ptr<CFeedDogWindow> m_window;
    CBaseStrategy* m_calculation = nullptr;
    CBasePCSConfig* m_strategyConfig = nullptr;
};

} // namespace PCS
