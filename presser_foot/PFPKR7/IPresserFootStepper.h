// What the presser foot pressure statechart holds of the foot's stepper: the boot phase steps,
// moves in millimetres of foot height and in steps, the position and the conversions between
// the two units, and the device range. Called on the presser foot pressure thread.
#pragma once

#include "parameters/PARI/CNullableValue.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>

namespace PFPKR7
{

class IPresserFootStepper
{
public:
    virtual ~IPresserFootStepper() = default;

    virtual void startCalibration() {}
    virtual void calibrate(SYMI::CStepTokenPtr token) = 0;
    virtual void initialize(SYMI::CStepTokenPtr token) = 0;
    virtual void moveToPositionMm(double mm) = 0;
    virtual void moveToPosition(int32_t steps) = 0;
    virtual void releaseStep(SYMI::CStepTokenPtr token) = 0;
    virtual bool readConfiguration() = 0;
    virtual bool isReady() { return true; }
    virtual int32_t getDeviceUnitRangeMax() const = 0;
    virtual int32_t getDeviceUnitRangeMin() const = 0;
    virtual const char* getName() const = 0;
    virtual uint16_t getObjectId() const = 0;
    // The position; true when no move command is executing.
    virtual bool getPositionSteps(int32_t& steps) const = 0;
    virtual bool getPositionMm(double& mm) const = 0;
    virtual double convertStepsToMm(int32_t steps) const = 0;
    virtual int32_t convertMmToSteps(double mm) const = 0;
    virtual void setObjectId(uint16_t id) = 0;
};

// The owner the stepper reports every start and end of a move to: the position reached (null
// while a move runs) and the target of a started move (null when none).
class IPresserFootStepperOwner
{
public:
    virtual ~IPresserFootStepperOwner() = default;
    virtual void stepperStateChanged(const PARI::CNullableValue<int32_t>& position,
                                     const PARI::CNullableValue<int32_t>& nextPosition) = 0;
};

} // namespace PFPKR7
