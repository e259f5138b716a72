// How the main shaft's script commands read a parameter: the effective value (temporary layer
// with inheritance) of the last published parameter of the key, as a long. A key never
// published, or whose value is not a number, has no value to read.
#pragma once

#include <climits>
#include <cstdint>

namespace UMSI
{

bool readLongParameter(int id, int32_t& value);

// The calibration's arithmetic is done wide; a result is only used when a long holds it.
inline bool fitsLong(int64_t wide, int32_t& value)
{
    if (wide < INT32_MIN || wide > INT32_MAX)
        return false;
    value = static_cast<int32_t>(wide);
    return true;
}

} // namespace UMSI
