// The handles of the pattern model's shared objects, declared once so that headers can name
// them without including each other.
#pragma once

#include "pattern_model/USP/TIntrusivePtr.h"

namespace USP
{

class AElement;
class IOperand;
class IRepeatCondition;

using AElementPtr = TIntrusivePtr<AElement>;
using IOperandPtr = TIntrusivePtr<IOperand>;
using IRepeatConditionPtr = TIntrusivePtr<IRepeatCondition>;

} // namespace USP
