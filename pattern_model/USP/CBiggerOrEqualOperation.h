// 1.0 when the first operand is at least the second (exactly), else 0.0.
#pragma once

#include "pattern_model/USP/CArithmeticOperation.h"

namespace USP
{

class CBiggerOrEqualOperation
    : public TArithmeticOperation<CBiggerOrEqualOperation, 2, OT_BIGGER_OR_EQUAL>
{
public:
    static constexpr const char* NAME = "BiggerOrEqualOperation";
    static constexpr const char* DESCRIPTION =
        "returns true, if OPERAND 1 is bigger than or equal to OPERAND 2";

    using TArithmeticOperation::TArithmeticOperation;

    static bool compute(const double* v, double& result)
    {
        result = v[0] >= v[1] ? 1.0 : 0.0;
        return true;
    }
};

} // namespace USP
