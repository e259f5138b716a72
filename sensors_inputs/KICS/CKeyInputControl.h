// The key input control: turns each key event of the simulator panel into one key message.
// A bus client on the KIC thread that takes the panel's key bus messages (ids 18 and 19) from
// its start until the manager prepares the termination, and sends (key, true) for a key that
// went down and (key, false) for one that went up, to the subscribers of that key. No polling
// and no debouncing: one bus message, one key message (a press may be dropped when the key
// message pool keeps no reserve; see CMsgKICKeyStateChanged).
//
//     ROOT
//       rootState
//         Listening      entry: register at the bus (priority 1), subscribe 18 and 19
//                        evDispatchMsg: handle (CMsgSimKeyPressed, CMsgSimKeyReleased)
//                        evKICSPrepareTerminate: unregister from the bus --> uninitialized
//           initialized
//         uninitialized  evKICSTerminate: terminate (the framework deletes the control)
#pragma once

#include "runtime/MSBI/TTerminableBusClient.h"
#include "sensors_inputs/KICI/CMsgKICKeyStateChanged.h"
#include "sensors_inputs/KICI/IKeyInputControl.h"
#include "sensors_inputs/KICS/KICSEvents.h"

namespace KICS
{

class CKeyInputControl : public KICI::IKeyInputControl,
                         public MSBI::TTerminableBusClient<evKICSPrepareTerminate, evKICSTerminate>,
                         public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender
{
public:
    static constexpr const char* HANDLER_NAME = "KICS::CKeyInputControl";
    static constexpr int KEY_PRESSED_ID = 18;
    static constexpr int KEY_RELEASED_ID = 19;

    // A null thread is a broken invariant.
    explicit CKeyInputControl(OMThread* thread);

    using KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender::send;
    using OMReactive::send;

    const char* getName() const override { return HANDLER_NAME; }

    // The panel's key bus messages, on the KIC thread.
    void handle(MSBI::CMsgSimKeyPressed& message) override;
    void handle(MSBI::CMsgSimKeyReleased& message) override;
};

} // namespace KICS
