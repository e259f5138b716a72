// Ends the foot's measurement: 'J' after a UART reset, answered within 100 ms by 0x06, 'a' or
// 'p', each a success (commandDone); anything else goes to the reply-error rule. The reply is
// not checked at once: the command is also a small statechart on the stitch-regulator
// subsystem's thread and checks it when its own evASLCheckResult is handled, after whatever the
// thread had queued before.
//
//     CStopMeasurement_ROOT
//       CStopMeasurement_working              evASLCheckResult / checkReply
//                                             evASLDoPrepareTerminate
//                                               --> CStopMeasurement_terminationPrepared
//       CStopMeasurement_terminationPrepared
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "stitch_regulator/ASL/CZltCommand.h"

namespace ASL
{

class CStopMeasurement : public OMReactive, public CZltCommand
{
public:
    // A null thread is a broken invariant.
    CStopMeasurement(OMThread* thread, CZLTReader& reader, CZLTWriter& writer);
    ~CStopMeasurement() override;

    // Starts the behaviour; fails the step when it does not start.
    void start(const SYMI::CStepTokenPtr& token);
    void prepareTerminate(const SYMI::CStepTokenPtr& token);

    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override;
    void onStreamRead() override;
    void checkReply() override;

private:
    void buildStates();
    void post(OMEvent* event);

    char m_reply[1] = {};
};

} // namespace ASL
