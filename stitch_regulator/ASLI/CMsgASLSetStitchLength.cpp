#include "stitch_regulator/ASLI/CMsgASLSetStitchLength.h"

#include <cmath>
#include <limits>

namespace ASLI
{

uint32_t CMsgASLSetStitchLength::toMicrometres(double millimetres)
{
    const double micrometres = std::round(std::fabs(millimetres) * 1000.0);
    // Not a number, or beyond the field: the field's bound rather than an undefined conversion.
    if (!(micrometres <= static_cast<double>(std::numeric_limits<uint32_t>::max())))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(micrometres);
}

} // namespace ASLI
