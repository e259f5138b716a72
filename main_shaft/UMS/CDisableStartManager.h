// The start lock of the main drive, a part of the position controller. Components lock the start
// with UMSI::CMsgUMSDisableStart; the message counts the locking parties, so a release reaches
// this receiver only when the last holder lets go. A lock is answered with
// CMsgUMSDisableStartResult: State 1 while a start accepted before the lock is still under way
// (it is not stopped), else 0. A release is not answered. Made on the main shaft thread, where
// its messages arrive and the position controller asks it.
#pragma once

#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDisableStartResult.h"
#include "serialisation/TCSI/CTraceZone.h"

namespace UMS
{

class CDisableStartManager : public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver,
                             public UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultSender
{
public:
    CDisableStartManager();

    void receive(const UMSI::CMsgUMSDisableStart& message) override;

    // Asked when the position controller accepts a request: true while the start is locked;
    // otherwise the start is now under way (running).
    bool isStartLocked();
    // The controller is back in waitForCommand, or an accepted request ended without a start.
    void clearRunning() { m_running = false; }

    bool isRunning() const { return m_running; }
    bool isDisabled() const { return m_disabled; }

private:
    TCSI::CTraceZone m_traceZone;
    bool m_running = false;
    bool m_disabled = false;
};

} // namespace UMS
