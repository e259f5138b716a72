// An observable holding a flag, written with type code 0.
#pragma once

#include "serialisation/TCSI/TObservableValue.h"

namespace TCSI
{

class CObservableBool : public TObservableValue<bool, eObservableBool>
{
public:
    using TObservableValue::TObservableValue;
};

} // namespace TCSI
