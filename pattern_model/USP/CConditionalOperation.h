// The second operand when the first is above 0.0, otherwise the third.
#pragma once

#include "pattern_model/USP/CArithmeticOperation.h"

namespace USP
{

class CConditionalOperation : public TArithmeticOperation<CConditionalOperation, 3, OT_CONDITIONAL>
{
public:
    static constexpr const char* NAME = "ConditionalOperation";
    static constexpr const char* DESCRIPTION = "returns the value of OPERAND 2, if OPERAND 1 is "
                                               "true, otherwise returns the value of OPERAND 3";

    using TArithmeticOperation::TArithmeticOperation;

    static bool compute(const double* v, double& result)
    {
        result = v[0] > 0.0 ? v[1] : v[2];
        return true;
    }
};

} // namespace USP
