// The immediately-before-start handshake, a part of the position controller: before the drive
// starts it announces the start with UMSI::CMsgUMSImmediatelyBeforeStart; the message package's
// handshake manager answers CMsgUMSImmediatelyBeforeStartOk once every active receiver has
// acknowledged (at once when none is active), and the Ok confirms the start to the controller
// (toConfirmStart_CPositionController_Event). No time-out: the controller waits until the Ok
// comes or a new request replaces the current one. Made on the main shaft thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStart.h"
#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStartOk.h"
#include "serialisation/TCSI/CTraceZone.h"

class OMReactive;

namespace UMS
{

class CImmediatelyBeforeStartControl
    : public UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver,
      public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender
{
public:
    // controller: the position controller's statechart, which takes the confirmation.
    explicit CImmediatelyBeforeStartControl(OMReactive* controller);

    // Announces the start to every interested component.
    void startHandshake();
    void receive(const UMSI::CMsgUMSImmediatelyBeforeStartOk& message) override;

private:
    TCSI::CTraceZone m_traceZone;
    OMReactive* m_controller;
};

} // namespace UMS
