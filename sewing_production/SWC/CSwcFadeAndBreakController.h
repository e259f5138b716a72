// The fade-and-break controller: turns the fading and stop requests that the stitch commands
// carry into orders to the upper shaft control. After a stop order it ignores every request
// until the stop position is reached, so the stop a stitch asked for is not undone by the
// stitches sewn while the shaft runs down.
//
//     ROOT
//       main
//         running            default entry: cancelFading
//           regularRunning   -- evSWCStartFading / startFading --> fading
//           fading           -- evSWCCancelFading / cancelFading --> regularRunning
//                            (both) -- evSWCStopTop / stopAtNeedleTop --> waitingForStopped
//                                   -- evSWCStopBottom / stopAtNeedleBottom --> waitingForStopped
//                                   -- evSWCStopPreselected / stopAtNeedleStopPosition
//                                      --> waitingForStopped
//         waitingForStopped  -- evSWCStopPositionReached / cancelFading --> running
//
// Every stop is a hard one (softStop false). Without an upper shaft control the states change
// alike and no order is given. Each receive operation posts only while no event of its class
// is alive, so a request repeated for every stitch of a stretch joins the one already queued.
//
// Made and owned by the main drive composition; lives, posts and runs on the sewing controller
// thread.
#pragma once

#include "serialisation/TCSI/CObservableReactive.h"
#include "sewing_control/SWC/ASwcObject.h"

class OMThread;

namespace USCI
{
class IUpperShaftControl;
}

namespace SWC
{

class CSwcFadeAndBreakController : public TCSI::CObservableReactive, public ASwcObject
{
public:
    // A null thread is a broken invariant. The statechart starts with startBehavior.
    explicit CSwcFadeAndBreakController(OMThread* thread);
    ~CSwcFadeAndBreakController() override;

    // Post the event unless one of its class is alive; a refused post is a broken invariant.
    virtual void receiveEvSWCStopBottom();
    virtual void receiveEvSWCStopPreselected();
    virtual void receiveEvSWCStopTop();
    virtual void receiveEvSWCCancelFading();
    virtual void receiveEvSWCStartFading();
    virtual void receiveEvSWCStopPositionReached();

    // The control the orders go to; null: no orders.
    void setItsIUpperShaftControl(USCI::IUpperShaftControl* control) { m_control = control; }
    USCI::IUpperShaftControl* getItsIUpperShaftControl() const { return m_control; }

private:
    void buildStates();
    template <class E> void post();
    void cancelFading();

    USCI::IUpperShaftControl* m_control = nullptr;
};

} // namespace SWC
