// An observable holding a float, written with type code 6.
#pragma once

#include "serialisation/TCSI/TObservableValue.h"

namespace TCSI
{

class CObservableFloat : public TObservableValue<float, eObservableFloat>
{
public:
    using TObservableValue::TObservableValue;
};

} // namespace TCSI
