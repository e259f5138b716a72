// 1.0 when the first operand is above the second, else 0.0.
#pragma once

#include "pattern_model/USP/CArithmeticOperation.h"

namespace USP
{

class CBiggerOperation : public TArithmeticOperation<CBiggerOperation, 2, OT_BIGGER>
{
public:
    static constexpr const char* NAME = "BiggerOperation";
    static constexpr const char* DESCRIPTION =
        "returns true, if OPERAND 1 is bigger than OPERAND 2";

    using TArithmeticOperation::TArithmeticOperation;

    static bool compute(const double* v, double& result)
    {
        result = v[0] > v[1] ? 1.0 : 0.0;
        return true;
    }
};

} // namespace USP
