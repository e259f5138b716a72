#include "presser_foot/PCSI/CFabricThicknessInput.h"

namespace PCSI
{

void CFabricThicknessInput::clear()
{
    actuatorPosition = 0.0f;
    speedFlag = false;
    footPosition = 0.0f;
    actuatorMoving = false;
    shaftAngle = 0.0f;
    speed = 0;
}

void CFabricThicknessInput::fill(float footPosition_, int32_t speed_, float shaftAngle_,
                                 bool speedFlag_, float actuatorPosition_, bool actuatorMoving_)
{
    footPosition = footPosition_;
    speed = speed_;
    shaftAngle = shaftAngle_;
    speedFlag = speedFlag_;
    actuatorPosition = actuatorPosition_;
    actuatorMoving = actuatorMoving_;
    OSSI::getTimeStamp(timeStamp);
}

} // namespace PCSI
