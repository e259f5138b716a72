// The shape of a variant's configuration ("Strategy" in the stored form): a record under the
// variant's own type name that refers, without owning it, to its family's configuration. The
// variants that have no constants of their own use it as it is; others add attributes by
// overriding the declaration.
//
//     class CFabricThicknessConstantConfig
//         : public TStrategyConfig<CBaseFabricThickness::CBaseConfig>
//     {
//     public:
//         using TStrategyConfig::TStrategyConfig;
//     };
#pragma once

#include "presser_foot/PCS/CBasePCSConfig.h"

namespace PCS
{

template <class TFamilyConfig> class TStrategyConfig : public CBasePCSConfig
{
public:
    TStrategyConfig(const char* typeName, const TFamilyConfig* baseConfig)
        : m_typeName(typeName), m_baseConfig(baseConfig)
    {
    }

    const char* getName() const override { return m_typeName; }
    void serializeAttributes(SERI::ISerContext& /*context*/) override {}

    const TFamilyConfig& getBaseConfig() const { return *m_baseConfig; }

private:
    const char* m_typeName;
    const TFamilyConfig* m_baseConfig;
};

} // namespace PCS
