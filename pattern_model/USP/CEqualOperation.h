// 1.0 when both operands are exactly equal, else 0.0.
#pragma once

#include "pattern_model/USP/CArithmeticOperation.h"

namespace USP
{

// Compares with ==, so there is no tolerance: 0.1 + 0.2 against 0.3 yields 0.0, and a NaN operand
// yields 0.0 even against itself; compute itself succeeds for every input.
class CEqualOperation : public TArithmeticOperation<CEqualOperation, 2, OT_EQUAL>
{
public:
    static constexpr const char* NAME = "EqualOperation";
    static constexpr const char* DESCRIPTION =
        "returns true, if the values of OPERAND 1 and OPERAND 2 are the same";

    using TArithmeticOperation::TArithmeticOperation;

    static bool compute(const double* v, double& result)
    {
        result = v[0] == v[1] ? 1.0 : 0.0;
        return true;
    }
};

} // namespace USP
