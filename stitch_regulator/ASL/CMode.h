// Which foot mode the machine is in: none (a mode change is under way, or the machine is in a
// mode that does not concern the foot), the stitch-regulator mode (sub-modes 5 and 6) or the
// sensor-test mode (sub-mode 47). The manager drives it on every run-mode entry, mode change and
// termination; entering and leaving a foot mode switches the bus client on and off; the
// controller asks it for the mode whenever it finds the foot running its application and gets
// the answer through IModeCB.
//
//     CMode_ROOT
//       CMode_modeChanging           evASLTestZltSensor / bus client enterTestMode
//                                      --> CMode_testZltSensorMode
//                                    evASLDoEnterStitchRegulatorMode / enterStitchRegulatorMode
//                                      --> CMode_stitchRegulatorMode
//                                    evASLGetMode / modeIsChanging
//                                    evASLDoPrepareTerminate --> CMode_terminationPrepared
//       CMode_stitchRegulatorMode    evASLGetMode / modeIsStitchRegulator
//                                    evASLDoPrepareModeChange / leaveMode --> CMode_modeChanging
//       CMode_testZltSensorMode      evASLGetMode / modeIsTestZltSensor
//                                    evASLDoPrepareModeChange / leaveMode --> CMode_modeChanging
//       CMode_terminationPrepared    (final)
//
// Every other event is dropped where it arrives, its step token with it. Every operation only
// posts an event; a refused post is a broken invariant. Made by the manager and run on the
// stitch-regulator subsystem's thread.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"

namespace ASL
{

class CASLMsgBusClient;
class IModeCB;

class CMode : public OMReactive
{
public:
    // A null thread is a broken invariant.
    explicit CMode(OMThread* thread);
    ~CMode() override;

    void setBusClient(CASLMsgBusClient* busClient) { m_busClient = busClient; }

    // Starts the statechart; a failed start fails the step.
    void initialize(const SYMI::CStepTokenPtr& token);
    void enterStitchRegulatorMode(const SYMI::CStepTokenPtr& token);
    void enterTestZltSensorMode(const SYMI::CStepTokenPtr& token);
    void prepareModeChange(const SYMI::CStepTokenPtr& token);
    // Leaves a foot mode first, then ends the statechart.
    void prepareTerminate(const SYMI::CStepTokenPtr& token);
    // The answer goes to callback, which must not be null.
    void getMode(IModeCB* callback);

private:
    void buildStates();
    void post(OMEvent* event);

    CASLMsgBusClient* m_busClient = nullptr;
};

} // namespace ASL
