#include "emulator/PFE/CSinus.h"

#include <cmath>

namespace PFE
{

namespace
{
// Computed once, before main.
const double s_twoPi = 4.0 * std::acos(0.0);
} // namespace

double CSinus::calculate()
{
    return std::sin(s_twoPi * operandValue(0)) / 2.0;
}

} // namespace PFE
