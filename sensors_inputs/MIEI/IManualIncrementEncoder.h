// A manual increment encoder (a turning knob of the machine) as other packages hold it.
#pragma once

namespace MIEI
{

class IManualIncrementEncoder
{
public:
    virtual ~IManualIncrementEncoder() = default;
};

} // namespace MIEI
