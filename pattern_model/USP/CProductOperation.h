// The product of the two operands.
#pragma once

#include "pattern_model/USP/CArithmeticOperation.h"

namespace USP
{

class CProductOperation : public TArithmeticOperation<CProductOperation, 2, OT_PRODUCT>
{
public:
    static constexpr const char* NAME = "ProductOperation";
    static constexpr const char* DESCRIPTION = "returns the value of ( OPERAND 1 * OPERAND 2 )";

    using TArithmeticOperation::TArithmeticOperation;

    // Reads exactly two values from v, matching the operand count given to the template. A product
    // exists for every pair, so this step never reports failure.
    static bool compute(const double* v, double& result)
    {
        result = v[0] * v[1];
        return true;
    }
};

} // namespace USP
