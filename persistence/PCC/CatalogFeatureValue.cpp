#include "persistence/PCC/CatalogFeatureValue.h"

#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PCC/CCatalogNode.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PCC
{

namespace
{

int featureValueIdOf(const CCatalogNode& node)
{
    const PARI::CParameterPtr type = node.getProperty(PARI::TAV_FEATURE_TYPE);
    TCSI_ASSERT(!type.isNull());
    const PARI::CVariant* value = type->getValue(PARI::TEMP, true);
    switch (value != nullptr && value->isLong() ? value->getLong() : 0)
    {
    case 1:
    case 3:
        return PARI::TAV_FEATURE_LONG_VALUE;
    case 2:
    case 4:
        return PARI::TAV_FEATURE_STRING_VALUE;
    case 5:
    case 6:
        return PARI::TAV_FEATURE_BOOL_VALUE;
    default:
        return -1;
    }
}

} // namespace

PARI::CParameterPtr getFeatureValue(const CCatalogNodeConstHandle& node)
{
    if (node.isNull())
    {
        return PARI::CParameterPtr();
    }
    const int id = featureValueIdOf(*node);
    return id == -1 ? PARI::CParameterPtr() : node->getProperty(id);
}

void setFeatureValue(const CCatalogNodeHandle& node, const PARI::CVariantPtr& value)
{
    if (node.isNull())
    {
        return;
    }
    const int id = featureValueIdOf(*node);
    if (id == -1)
    {
        return;
    }
    PARI::CVariant* copy = value.isNull() ? nullptr : PARI::CVariant::clone(value.get());
    node->setProperty(PARI::CParameterPtr(new PARI::CParameter(id, copy)));
}

} // namespace PCC
