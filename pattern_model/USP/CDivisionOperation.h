// The first operand divided by the second; no value for a divisor of 0.0 (or -0.0).
#pragma once

#include "pattern_model/USP/CArithmeticOperation.h"

namespace USP
{

class CDivisionOperation : public TArithmeticOperation<CDivisionOperation, 2, OT_DIVISION>
{
public:
    static constexpr const char* NAME = "DivisionOperation";
    static constexpr const char* DESCRIPTION = "returns the value of ( OPERAND 1 / OPERAND 2 )";

    using TArithmeticOperation::TArithmeticOperation;

    static bool compute(const double* v, double& result)
    {
        if (v[1] == 0.0)
        {
            return false;
        }
        result = v[0] / v[1];
        return true;
    }
};

} // namespace USP
