// The first operand minus the second.
#pragma once

#include "pattern_model/USP/CArithmeticOperation.h"

namespace USP
{

// Subtracts in the order of the operands, so 5 and 8 give -3. compute has no failing case and
// returns true for whatever numbers it is given.
class CDifferenceOperation : public TArithmeticOperation<CDifferenceOperation, 2, OT_DIFFERENCE>
{
public:
    static constexpr const char* NAME = "DifferenceOperation";
    static constexpr const char* DESCRIPTION = "returns the value of ( OPERAND 1 - OPERAND 2 )";

    using TArithmeticOperation::TArithmeticOperation;

    static bool compute(const double* v, double& result)
    {
        result = v[0] - v[1];
        return true;
    }
};

} // namespace USP
