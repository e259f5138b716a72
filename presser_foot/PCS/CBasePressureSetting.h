// The pressure-setting family of the pressure-control strategies, the chain's second stage: it
// turns the user's nominal pressure and the sample's fabric thickness into the pressure the
// controller shall reach. Each sample starts from the variant's base value (the nominal
// pressure, or a fixed spring force), adds the correction that the steady thickness gives in the
// thickness correction table (linear between its points), applies the variant's limits and is
// averaged with the last SmoothingCount - 1 results. Pressures are integers in millinewtons.
//
// Stored form after "SharedConfig": "BaseConfig" (CBaseConfig), "ThicknessCorrection" and the
// variant's "Strategy". A SmoothingCount below 1 and correction points in descending thickness
// are refused when read. Runs on the presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePCSStrategy.h"
#include "presser_foot/PCS/TStrategyVariant.h"
#include "presser_foot/PCSI/IPCS.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace PCS
{

class CBasePressureSetting : public CBasePCSStrategy, public PCSI::IPCSPressureSetting
{
public:
    class CBaseConfig : public CBasePCSConfig
    {
    public:
        static constexpr const char* className = "PCS_CBasePressureSetting_CBaseConfig";

        explicit CBaseConfig(const CSharedGeneralConfig* shared) : m_shared(shared) {}

        const char* getName() const override { return className; }
        void serializeAttributes(SERI::ISerContext& context) override;
        std::string check() const;

        int32_t pressureMax = 22000;
        // What initialize and start set the required pressure to; every sample overwrites it.
        int32_t pressureMin = 5000;
        // Samples averaged; 1 = none.
        int32_t smoothingCount = 1;

        const CSharedGeneralConfig& getShared() const { return *m_shared; }

    private:
        const CSharedGeneralConfig* m_shared;
    };

    // The correction by steady fabric thickness: points in ascending thickness, linear between
    // them and constant beyond the first and the last. It creates its own points when read.
    class CThicknessCorrection : public CBasePCSConfig, public SERI::IComplexTypeFactory
    {
    public:
        static constexpr const char* className = "PCS_CThicknessCorrection";

        class CThicknToPressurePoint : public CBasePCSConfig
        {
        public:
            static constexpr const char* className = "PCS_CThickToPressurePoint";

            CThicknToPressurePoint() = default;
            CThicknToPressurePoint(float thickness, int32_t correction)
                : fabThickn(thickness), pressureCorr(correction)
            {
            }
            const char* getName() const override { return className; }
            void serializeAttributes(SERI::ISerContext& context) override;

            float fabThickn = 0.0f;
            int32_t pressureCorr = 0;
        };

        const char* getName() const override { return className; }
        void serializeAttributes(SERI::ISerContext& context) override;
        SERI::IComplexType* create(const std::string& className) override;
        std::string check() const;

        // The correction in mN at the thickness in mm; 0 with fewer than two points.
        int32_t lookup(float thickness) const;

        std::vector<std::unique_ptr<CThicknToPressurePoint>>& getPoints() { return m_points; }

    private:
        std::vector<std::unique_ptr<CThicknToPressurePoint>> m_points;
    };

    // A variant's calculation: the base value and the limits of the required pressure.
    class CBaseStrategy
    {
    public:
        virtual ~CBaseStrategy() = default;
        virtual void limitRequired() = 0;
        // A hook none of the variants uses.
        virtual void observeThickness(float /*calculatedThickness*/, int32_t /*speed*/) {}
        void addCorrection(int32_t correction)
        {
            required = toPressure(static_cast<double>(required) + correction);
        }
        int32_t getRequired() const { return required; }
        void resetToMinimum() { required = getBaseConfig().pressureMin; }
        virtual void applyBase() = 0;
        void setNominal(int32_t value) { nominal = value; }
        void setRequired(int32_t value) { required = value; }

        int32_t nominal = 0;
        int32_t required = 0;

    protected:
        virtual const CBaseConfig& getBaseConfig() const = 0;
    };

    // A pressure in mN from a computed value, truncated toward zero; values beyond the 32-bit
    // range give its ends and a NaN gives 0, so that no configuration makes the conversion
    // undefined.
    static int32_t toPressure(double value);

    CBasePressureSetting();
    ~CBasePressureSetting() override;

    const char* getName() const override { return "CBasePressureSetting"; }
    void serializeAttributes(SERI::ISerContext& context) override;

    // The base initialise, then the required pressure to PressureMin.
    void initialize(SYMI::CStepTokenPtr token) override;
    bool readConfiguration() override { return loadConfiguration(); }
    // The base start, then the smoothing buffer emptied and the required pressure to PressureMin.
    void start() override;
    void trace() override {}

    bool calculate(const PCSI::CPressureSettingInput& input,
                   PCSI::CPressureSettingResult& result) override;

    CBaseConfig& getBaseConfig() { return *m_baseConfig; }
    CThicknessCorrection& getThicknessCorrection() { return *m_thicknessCorrection; }
    const CBaseStrategy& getCalculation() const { return *m_calculation; }

protected:
    void setVariant(CBasePCSConfig* strategyConfig, CBaseStrategy* calculation);
    std::string checkConfiguration() const override;

private:
    std::unique_ptr<CBaseConfig> m_baseConfig;
    std::deque<int32_t> m_smoothing;
    std::unique_ptr<CThicknessCorrection> m_thicknessCorrection;
    CBaseStrategy* m_calculation = nullptr;
    CBasePCSConfig* m_strategyConfig = nullptr;
};

// A pressure-setting calculation reads the family's limits through its variant's configuration.
template <class TConfig>
class TPressureSettingImpl : public TStrategyImpl<CBasePressureSetting::CBaseStrategy, TConfig>
{
public:
    using TStrategyImpl<CBasePressureSetting::CBaseStrategy, TConfig>::TStrategyImpl;

protected:
    const CBasePressureSetting::CBaseConfig& getBaseConfig() const override
    {
        return this->m_config->getBaseConfig();
    }
};

} // namespace PCS
