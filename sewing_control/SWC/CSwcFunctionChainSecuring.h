// The function-chain securing: carries the end of one function chain, a run of patterns the
// operator sews as one piece and ends with one key. The key primes the chain (its LED lights);
// when the stitch production asks for it, the chain opens: the chain's last pattern is flagged
// so that the processor inserts the securing stitches there. The statechart then follows the
// stitch production through the end of the securing stitches, the stop position and the machine
// stop, closes the chain and asks the machine controller to cut the thread and/or raise the
// presser foot as the after-securing settings say.
//
//     ROOT
//       main             evSwcStartFunctionChainSecuring: close the chain, re-enter (idle)
//         idle           -- evSWCPrimeFunctionChain (LED on) --> triggerPending
//         triggerPending -- evSwcStartFunctionChainSecuring (open the chain) --> working
//                        -- evSwcCancelFunctionChainSecuring (LED off) --> idle
//         working        -- evSwcCancelFunctionChainSecuring (close the chain) --> idle
//           runningSWCPart -- evSwcFunctionChainSecuringSWCPartFinished --> finishPending
//           finishPending  -- evSwcFunctionChainStopPositionReached --> stopPending
//           stopPending    -- evSwcFunctionChainMachineStopped (mode after securing, close,
//                             rewind to the chain's start) --> idle
//
// Each posting operation posts only while no event of its class is alive, so a repeated
// request joins the one already queued. Made by the facade; the events, the posting operations
// and the statechart all run on the sewing controller thread. The LED and mode requests are
// messages to the key input and machine controller threads.
#pragma once

#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "sensors_inputs/KICI/CMsgKICActivateLED.h"
#include "serialisation/TCSI/CObservableReactive.h"
#include "sewing_control/SWC/ASwcObject.h"

class OMThread;
class OMEvent;

namespace SWC
{

class ISewingController;

class CSwcFunctionChainSecuring
    : public ASwcObject,
      public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender,
      public TCSI::CObservableReactive,
      public KICI::CMsgKICActivateLED::CMsgKICActivateLEDSender
{
public:
    // The LED of the function-chain key.
    static constexpr int32_t LED_ID = 2;

    // A null facade or thread is a broken invariant.
    CSwcFunctionChainSecuring(ISewingController* controller, OMThread* thread);
    ~CSwcFunctionChainSecuring() override;

    // Enters idle.
    bool startBehavior() override;

    // Post the event unless one of its class is still alive; a refused post is a broken
    // invariant. Each post is recorded in the call log ("FunctionChain.<event>").
    void receiveEvSwcStartFunctionChainSecuring();
    void receiveEvSwcCancelFunctionChainSecuring();
    void receiveEvSwcFunctionChainSecuringSWCPartFinished();
    void receiveEvSwcFunctionChainStopPositionReached();
    void receivEevSwcFunctionChainMachineStopped();
    void receiveEvSWCPrimeFunctionChain();
    // The facade's name for the machine-stopped post.
    void receiveEvSwcFunctionChainMachineStopped() { receivEevSwcFunctionChainMachineStopped(); }

    // True while triggerPending is active; read by the repeat out-operation.
    bool isTriggerPending() const { return m_triggerPending; }
    // Where the chain flagged its pattern, and the value it found there; -1 and false when no
    // chain holds a saved value.
    int getSavedPatternIndex() const { return m_savedPatternIndex; }
    bool getSavedInsertSecuringStitches() const { return m_savedInsertSecuringStitches; }

private:
    void buildStates();
    template <class E> void post(const char* name);
    void setLED(bool on);
    void openChain();
    void closeChain();
    void requestModeAfterSecuring();
    void rewindToChainStart();

    ISewingController* m_controller;
    bool m_triggerPending = false;
    // Whether the open chain saved a value that its close must put back.
    bool m_hasSaved = false;
    bool m_savedInsertSecuringStitches = false;
    int m_savedPatternIndex = -1;
};

} // namespace SWC
