// 1.0 when the first operand is at most the second, else 0.0.
#pragma once

#include "pattern_model/USP/CArithmeticOperation.h"

namespace USP
{

class CSmallerOrEqualOperation
    : public TArithmeticOperation<CSmallerOrEqualOperation, 2, OT_SMALLER_OR_EQUAL>
{
public:
    static constexpr const char* NAME = "SmallerOrEqualOperation";
    static constexpr const char* DESCRIPTION =
        "returns true, if OPERAND 1 is smaller than or equal to OPERAND 2";

    using TArithmeticOperation::TArithmeticOperation;

    static bool compute(const double* v, double& result)
    {
        result = v[0] <= v[1] ? 1.0 : 0.0;
        return true;
    }
};

} // namespace USP
