// The shape of the presser foot's millimetre script commands: send one move in millimetres
// (CMsgPFPStepperMoveToPositionMm) and wait, without a time limit, for the first state message
// that shows a position, whatever position it is: the pressure statechart converts and may limit
// the height, so the command cannot know the step target. A height that is not finite is
// refused before anything is sent. Runs on the session's thread, where the state receiver is
// made at the first wait.
#pragma once

#include "presser_foot/PFPI/CMsgPFPStepperMoveToPositionMm.h"
#include "presser_foot/PFPI/CMsgPFPStepperStateChanged.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/TCmdMsgListener.h"

namespace PFPI
{

class ACmdPFPStepperMoveMm
    : public CMDI::ICmd,
      public CMsgPFPStepperMoveToPositionMm::CMsgPFPStepperMoveToPositionMmSender
{
public:
    using CStateReceiver =
        CMDI::TCmdMsgListener<CMsgPFPStepperStateChanged, ACmdPFPStepperMoveMm>::CReceiver;

    // A state message, on the session's thread.
    void onMessage(const CMsgPFPStepperStateChanged& state);

protected:
    // Listens to the state messages, then sends the move.
    void moveToMm(double mm);
    void doStop() override { m_listener.stop(); }

private:
    CMDI::TCmdMsgListener<CMsgPFPStepperStateChanged, ACmdPFPStepperMoveMm> m_listener;
};

} // namespace PFPI
