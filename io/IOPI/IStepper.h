// A stepper motor. Positions are counted in steps; negative counts move backwards.
//
// The main road prepares a motion under the current ramp strategy (setRampStrategy, then
// doPrepareMotion) and executes it (doExecuteMotion or doExecuteMotionToSensor); one motion at
// a time. The step-by-step form (moveWithResult, setEndCondition, startMove) serves the script
// commands. A motion may end inside the executing call (the emulator runs it to its end at
// once), so the callbacks only post events.
#pragma once

#include "io/IOPI/INumericIOPoint.h"
#include "io/IOPI/IStepperRampStrategy.h"
#include "parameters/PARI/CNullableValue.h"

#include <cstdint>
#include <utility>

namespace IOPI
{

class IDigitalInput;
class IInterruptCB;

class IStepper : public INumericIOPoint
{
public:
    // End conditions of a motion towards a sensor: 0 none.
    enum EEdge
    {
        eNoEdge = 0,
        eRisingEdge = 1,  // the reading goes from 0 to non-zero
        eFallingEdge = 2, // from non-zero to 0
        eBothEdges = 3    // any change between two readings
    };
    enum EStepMode
    {
        eFullSteps = 0,
        eHalfSteps = 1,
        eQuarterSteps = 2,
        eEighthSteps = 3
    };

    // The end of a motion towards a sensor: completed, and the prepared steps not made.
    class IStepperMotionDoneCB
    {
    public:
        virtual ~IStepperMotionDoneCB() = default;
        virtual void onMotionDone(bool completed, int32_t remainingSteps) = 0;
    };

    // Step time tables of a ramp, times in nanoseconds: the acceleration and deceleration
    // lists and the step time of the constant run. Without an acceleration list the table is
    // the stepper's constant-speed table.
    struct CStepTimeTables
    {
        const uint32_t* acceleration = nullptr;
        uint16_t accelerationLength = 0;
        const uint32_t* deceleration = nullptr;
        uint16_t decelerationLength = 0;
        uint32_t runNs = 0;
    };

    // The stepper itself when the point is one (an extended stepper is one too), else null.
    static IStepper* castFrom(IIOPoint* point);

    virtual void setStepTimeTables(const CStepTimeTables& tables) = 0;
    // Executes the prepared motion, stopping early at the sensor's edge; at the end calls
    // onMotionDone(true, steps not made).
    virtual bool doExecuteMotionToSensor(int edge, IDigitalInput* sensor,
                                         IStepperMotionDoneCB* done)
    {
        (void)edge, (void)sensor, (void)done;
        return false;
    }
    // Ends a motion towards a sensor under way at once, without its motion-done callback; true
    // when one was under way. Once it returns, the stepper stands and holds no callback.
    virtual bool stopMotion() { return false; }
    // Starts the prepared motion; onInterrupt at its end.
    virtual bool doExecuteMotion(IInterruptCB* done)
    {
        (void)done;
        return false;
    }
    // Loads a motion of |steps| steps (forwards when positive) with the time budget in
    // microseconds, under the current strategy; false without one.
    virtual bool doPrepareMotion(int32_t steps, int32_t timeUs)
    {
        (void)steps, (void)timeUs;
        return false;
    }
    virtual void setRampStrategy(IStepperRampStrategyPtr strategy) { (void)strategy; }
    virtual PARI::CNullableValue<uint32_t> getMotionTime(uint32_t steps, int mode, int reserved,
                                                         uint16_t extraCount) = 0;
    // The old form of IExtendedStepper::moveWithCB, reporting to the motion-done callback.
    virtual bool moveLegacy(const uint16_t* stepTable, uint16_t stepSize, int reserved,
                            bool forward, uint32_t repetitions, bool setFlag, int32_t value,
                            int32_t reserved2, int32_t reserved3) = 0;
    // Sets up a stepwise motion for startMove: steps in the mode and direction, then overrun
    // steps forwards and back.
    virtual PARI::CNullableValue<uint32_t> moveWithResult(uint16_t steps, int stepMode,
                                                          bool forward, uint16_t overrun) = 0;
    // The callback of startMove and moveLegacy; null clears it.
    virtual bool setMotionDoneCB(IInterruptCB* callback) = 0;
    // The end condition of startMove; edge 0 with no sensor clears it. The base supports none.
    virtual void setEndCondition(int edge, IDigitalInput* sensor);
    virtual void setProperty(std::pair<int32_t, int32_t> property) = 0;
    // Executes the motion set up by moveWithResult, then calls the motion-done callback.
    virtual void startMove() = 0;
};

} // namespace IOPI
