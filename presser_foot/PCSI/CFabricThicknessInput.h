// One presser-foot measurement sample as it enters the pressure-control chain: the measured foot
// position with the main-shaft angle and speed it was taken at, and the actuator's position.
// A plain record, copied by value; millimetres, degrees and revolutions per minute.
#pragma once

#include "runtime/OSSI/IOSServiceMGR.h"

#include <cstdint>

namespace PCSI
{

class CFabricThicknessInput
{
public:
    // Every field but the time stamp to 0.
    void clear();
    // Takes the sample and stamps it with the current time.
    void fill(float footPosition, int32_t speed, float shaftAngle, bool speedFlag,
              float actuatorPosition, bool actuatorMoving);

    float actuatorPosition = 0.0f;
    // Set by the measurement with the speed: the sample counts as feed dog down at any angle.
    bool speedFlag = false;
    float footPosition = 0.0f;
    // The actuator's position could not be read: it is executing a move.
    bool actuatorMoving = false;
    OSSI::TimeStamp timeStamp = 0;
    float shaftAngle = 0.0f;
    int32_t speed = 0;
};

} // namespace PCSI
