// The shape of a stepper package's script command that sends one move and then waits, without
// a time limit, for the state report that shows the stepper at the move's target.
//
// The derived command works out its target in steps and calls moveTo. When the last delivered
// report already shows the stepper there, the command succeeds at once and sends nothing;
// otherwise it starts listening to the reports (before the move goes out, so that no report is
// missed) and calls its sendMove. A handler that answers every move with a report (even one to
// where it stands) is asked through sendAndWait, which always sends. A report with a position (the
// report names it through PositionOf, a getter answering PARI::CNullableValue<int32_t>) ends the
// command successfully while it executes and the position is the target; other reports change
// nothing. A target that never comes keeps the command executing until its script stops it.
//
//     class CCmdNPXMoveToPositionMm : public CMDI::TCmdMoveAndWait<CMsgNPXStateChanged>
//     {
//         void doExecute() override { ... moveTo(target); }
//         void sendMove() override { m_sender.send(m_mm, m_behavior); }
//     };
//
// The state message class keeps its last message (MSGI::TMessage with KeepsLast). Everything
// runs on the session's thread: the receiver is made there at the first wait.
#pragma once

#include "runtime/MSGI/CMsgPtr.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <cstdint>

namespace CMDI
{

template <class StateMsg, auto PositionOf = &StateMsg::getPositionSteps>
class TCmdMoveAndWait : public ICmd
{
public:
    using CStateReceiver = typename TCmdMsgListener<StateMsg, TCmdMoveAndWait>::CReceiver;

    // A state report, on the session's thread.
    void onMessage(const StateMsg& report)
    {
        int32_t position = 0;
        if (!positionOf(report, position) || !isExecuting() || position != m_target)
            return;
        m_listener.stop();
        notifySuccessful();
    }

    // The position a report shows; false when it shows none.
    static bool positionOf(const StateMsg& report, int32_t& position)
    {
        const auto reported = (report.*PositionOf)();
        if (reported.isNull())
            return false;
        position = reported.getValue();
        return true;
    }

    // The position the last delivered report shows; false before any or when it shows none.
    static bool lastPosition(int32_t& position)
    {
        MSGI::CMsgPtr<StateMsg> last;
        StateMsg::getLastMessage(last);
        return !last.isNull() && positionOf(*last, position);
    }

    int32_t getTarget() const { return m_target; }

protected:
    // Ends the execution at once when the stepper stands at target, else sends the move and
    // waits for it.
    void moveTo(int32_t target)
    {
        m_target = target;
        int32_t position = 0;
        if (lastPosition(position) && position == target)
        {
            notifySuccessful();
            return;
        }
        sendAndWait(target);
    }
    // Sends the move and waits for a report of target, whatever the last report shows.
    void sendAndWait(int32_t target)
    {
        m_target = target;
        m_listener.listen(*this);
        sendMove();
    }
    // Sends the command's move request.
    virtual void sendMove() = 0;

    void doStop() override { m_listener.stop(); }

private:
    TCmdMsgListener<StateMsg, TCmdMoveAndWait> m_listener;
    int32_t m_target = 0;
};

} // namespace CMDI
