// An observable holding a long (32 bits), written with type code 7.
#pragma once

#include "serialisation/TCSI/TObservableValue.h"

namespace TCSI
{

class CObservableLong : public TObservableValue<int32_t, eObservableLong>
{
public:
    using TObservableValue::TObservableValue;
};

} // namespace TCSI
