#include "presser_foot/PCSI/CFabricThicknessResult.h"

namespace PCSI
{

void CFabricThicknessResult::clear()
{
    actuatorPosition = 0.0f;
    calculatedThickness = 0.0f;
    steadyThickness = 0.0f;
    actuatorMoving = false;
    speed = 0;
}

void CFabricThicknessResult::fill(const CFabricThicknessInput& input, float steadyThickness_,
                                  float calculatedThickness_, bool newSample_)
{
    steadyThickness = steadyThickness_;
    calculatedThickness = calculatedThickness_;
    newSample = newSample_;
    actuatorPosition = input.actuatorPosition;
    actuatorMoving = input.actuatorMoving;
    timeStamp = input.timeStamp;
    speed = input.speed;
}

} // namespace PCSI
