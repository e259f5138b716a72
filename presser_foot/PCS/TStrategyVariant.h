// The shape every pressure-control strategy variant shares, written once: a variant of a family
// (fabric thickness, pressure setting, pressure controller) owns its configuration record and its
// calculation, made when the variant is made and handed to the family, which calculates and
// stores through them; the variant's own class adds only its names and its registration.
//
//     class CPCSFabricThicknessStratConstant
//         : public TStrategyVariant<CBaseFabricThickness, CFabricThicknessConstantConfig,
//                                   CFabricThicknessConstantImpl>
//     {
//     public:
//         static constexpr const char* className = "PCS_CPCSFabricThicknessStratConstant";
//         CPCSFabricThicknessStratConstant()
//             : TStrategyVariant("PCS_CPCSFabricThicknessStratConstant_CStrategyConfig") {}
//         ...
//     };
//
// The calculation's shape, TStrategyImpl, holds the configuration it reads. Made at start-up,
// used on the presser-foot pressure thread.
#pragma once

#include <memory>

namespace PCS
{

// A calculation of the family's strategy interface TBaseStrategy reading the configuration
// TConfig, which outlives it.
template <class TBaseStrategy, class TConfig> class TStrategyImpl : public TBaseStrategy
{
public:
    using CStrategyConfig = TConfig;

    explicit TStrategyImpl(const TConfig* config) : m_config(config) {}
    const TConfig& getConfig() const { return *m_config; }

protected:
    const TConfig* m_config;
};

template <class TFamily, class TConfig, class TImpl> class TStrategyVariant : public TFamily
{
public:
    using CStrategyConfig = TConfig;
    using CStrategyImpl = TImpl;

    TStrategyVariant(const TStrategyVariant&) = delete;
    TStrategyVariant& operator=(const TStrategyVariant&) = delete;

    ~TStrategyVariant() override
    {
        // The family must not reach the parts while they go.
        this->setVariant(nullptr, nullptr);
        m_strategyImpl.reset();
        m_strategyConfig.reset();
    }

    CStrategyConfig& getStrategyConfig() { return *m_strategyConfig; }
    CStrategyImpl& getStrategyImpl() { return *m_strategyImpl; }

protected:
    // configName: the stored type name of the configuration record (static storage).
    explicit TStrategyVariant(const char* configName)
        : m_strategyConfig(std::make_unique<TConfig>(configName, &this->getBaseConfig())),
          m_strategyImpl(std::make_unique<TImpl>(m_strategyConfig.get()))
    {
        this->setVariant(m_strategyConfig.get(), m_strategyImpl.get());
    }

private:
    std::unique_ptr<TConfig> m_strategyConfig;
    std::unique_ptr<TImpl> m_strategyImpl;
};

} // namespace PCS
