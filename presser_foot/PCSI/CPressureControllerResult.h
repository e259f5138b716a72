// The pressure-controller stage's result: the new position of the presser-foot actuator, in
// millimetres. A plain record.
#pragma once

namespace PCSI
{

class CPressureControllerResult
{
public:
    void clear() { actuatorTarget = 0.0f; }

    float actuatorTarget = 0.0f;
};

} // namespace PCSI
