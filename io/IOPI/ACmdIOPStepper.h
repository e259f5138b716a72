// The common part of the stepper script commands that move: the completion statechart (made
// when the command is initialised or prepared and missing, destroyed when it is stopped, so a
// stopped command runs again), the 5000 ms watch of the motion, and numbers given as a
// variable name or as decimal text. A completion after the command ended is ignored.
//
// While a motion towards a sensor runs, a script that defined "$abort" is heard at once: the
// variable set to non-zero stops the stepper where it stands and ends the move ("Stepper:
// <name> stopped"), without its variables: the script defined "$abort" to look at it after the
// move, and its own check ends it as an abort. A stopped command or its watch's timeout stops
// the stepper as well; the stepper holds no callback of a command that has ended.
#pragma once

#include "io/IOPI/ACmdIOP.h"
#include "io/IOPI/CStepperCmdCompletion.h"

#include <cstdint>
#include <memory>
#include <string>

namespace IOPI
{

class IDigitalInput;
class IStepper;

class ACmdIOPStepper : public ACmdIOP,
                       public CMDI::CCmdSession::CVariableContext::IVariableChangedCB
{
public:
    static constexpr int32_t MOTION_TIMEOUT_MS = 5000;

    ~ACmdIOPStepper() override;

protected:
    void onInitialize() override { makeCompletion(); }
    void doStop() override;
    void onTimeout() override;

    void makeCompletion();
    CStepperCmdCompletion& completion();
    // The prepared motion of m_stepper towards the sensor's edge, heard by the completion and
    // stopped by "$abort"; false when the stepper refused it.
    bool executeToSensor(int edge);
    void onVariableChanged(const std::string& name, double value) override;
    // The end of the motion, on the session's thread, while the command executes.
    virtual void motionFinished(int32_t remainingSteps) = 0;
    // The motion was stopped by "$abort", just before the command ends: what the command set on
    // the stepper for it is taken back.
    virtual void motionStopped() {}
    // The stepper's name in the texts.
    virtual const std::string& stepperName() const = 0;

    // The value of a variable of that name, else the text's number; false (with the text
    // "<attribute>-Variable: <text> not defined!") when it is neither.
    bool numberFrom(const char* attribute, const std::string& text, int32_t& value);
    // The code of "PositiveEdge", "NegativeEdge", "BothEdges"; 0 for anything else.
    static int endConditionCode(const std::string& text);
    void resolveStepper(const std::string& name);
    void resolveInput(const std::string& name, bool openAndActivate);

    IStepper* m_stepper = nullptr;
    IDigitalInput* m_digitalInput = nullptr;

private:
    // The motion under way ended or was stopped: nothing more to hear or stop.
    void motionEnded();

    std::unique_ptr<CStepperCmdCompletion> m_completion;
    CMDI::CCmdSession::CVariableContext* m_observed = nullptr;
    bool m_moving = false;
};

} // namespace IOPI
