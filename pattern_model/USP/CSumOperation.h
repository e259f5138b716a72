// The sum of the two operands.
#pragma once

#include "pattern_model/USP/CArithmeticOperation.h"

namespace USP
{

class CSumOperation : public TArithmeticOperation<CSumOperation, 2, OT_SUM>
{
public:
    static constexpr const char* NAME = "SumOperation";
    static constexpr const char* DESCRIPTION = "returns the value of ( OPERAND 1 + OPERAND 2 )";

    using TArithmeticOperation::TArithmeticOperation;

    // Reads v[0] and v[1], so the array must hold at least two values. A sum beyond the range of
    // double becomes infinite and still returns true.
    static bool compute(const double* v, double& result)
    {
        result = v[0] + v[1];
        return true;
    }
};

} // namespace USP
