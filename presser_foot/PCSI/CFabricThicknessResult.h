// What the fabric-thickness stage makes of one sample: the steady thickness (feed dog down), the
// thickness the later stages control with, whether the sample fell into a feed-dog window, and
// the sample's actuator position, time stamp and speed passed on. A plain record.
#pragma once

#include "presser_foot/PCSI/CFabricThicknessInput.h"

#include <cstdint>

namespace PCSI
{

class CFabricThicknessResult
{
public:
    // The thicknesses, the actuator fields and the speed to 0; the new-sample flag and the time
    // stamp stay.
    void clear();
    // Takes the thicknesses and the flag, and the actuator fields, time stamp and speed of input.
    void fill(const CFabricThicknessInput& input, float steadyThickness_,
              float calculatedThickness_, bool newSample_);

    float actuatorPosition = 0.0f;
    bool newSample = false;
    float calculatedThickness = 0.0f;
    float steadyThickness = 0.0f;
    bool actuatorMoving = false;
    OSSI::TimeStamp timeStamp = 0;
    int32_t speed = 0;
};

} // namespace PCSI
