// A node's one typed "feature" value: TAV_FEATURE_TYPE says which property holds it (1 or 3:
// TAV_FEATURE_LONG_VALUE, 2 or 4: TAV_FEATURE_STRING_VALUE, 5 or 6: TAV_FEATURE_BOOL_VALUE).
// A node given to either function must carry TAV_FEATURE_TYPE.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "persistence/PCC/PCCHandles.h"

namespace PCC
{

// Empty for an empty handle or a type that selects no property.
PARI::CParameterPtr getFeatureValue(const CCatalogNodeConstHandle& node);
// Stores a copy of the value (an undefined one for an empty value) under the selected id; an
// empty handle or a type that selects no property stores nothing.
void setFeatureValue(const CCatalogNodeHandle& node, const PARI::CVariantPtr& value);

} // namespace PCC
