// The operand negated.
#pragma once

#include "pattern_model/USP/CArithmeticOperation.h"

namespace USP
{

class CNegativeOperation : public TArithmeticOperation<CNegativeOperation, 1, OT_NEGATIVE>
{
public:
    static constexpr const char* NAME = "NegativeOperation";
    static constexpr const char* DESCRIPTION = "returns the negative value of OPERAND 1";

    using TArithmeticOperation::TArithmeticOperation;

    static bool compute(const double* v, double& result)
    {
        result = -v[0];
        return true;
    }
};

} // namespace USP
