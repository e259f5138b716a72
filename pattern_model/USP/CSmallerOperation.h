// 1.0 when the first operand is below the second, else 0.0.
#pragma once

#include "pattern_model/USP/CArithmeticOperation.h"

namespace USP
{

class CSmallerOperation : public TArithmeticOperation<CSmallerOperation, 2, OT_SMALLER>
{
public:
    static constexpr const char* NAME = "SmallerOperation";
    static constexpr const char* DESCRIPTION =
        "returns true, if OPERAND 1 is smaller than OPERAND 2";

    using TArithmeticOperation::TArithmeticOperation;

    static bool compute(const double* v, double& result)
    {
        result = v[0] < v[1] ? 1.0 : 0.0;
        return true;
    }
};

} // namespace USP
