// The shape of a stepper package's pop command: it takes the oldest position that the session's
// push commands saved (the package's TCmdPositionContext) and runs the package's move command to
// it as an inner command, ending as that move ends: successfully when it reached the position,
// failed when it failed. Without a saved position the command fails with its text.
//
//     class CCmdTTAStepperPopPosition
//         : public CMDI::TCmdPopPosition<CCmdTTAStepperPushPosition::CTTAPositionContext, int32_t>
//     {
//         const char* pushCommandName() const override { return "CCmdTTAStepperPushPosition"; }
//         std::unique_ptr<CMDI::ICmd> makeMove(int32_t steps) override { ... }
//     };
//
// Runs on the session's thread, where the inner command reports. The inner move goes with the
// command; its session may be gone already, so it is not stopped then.
#pragma once

#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdCB.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <memory>
#include <string>

namespace CMDI
{

template <class Context, class Position> class TCmdPopPosition : public ICmd, public ICmdCB
{
public:
    OMThread* getThread() override { return getSession()->getThread(); }
    void cmdFailed() override { innerEnded(false); }
    void cmdSuccessful() override { innerEnded(true); }

protected:
    // The push command named in the text of a pop without saved positions.
    virtual const char* pushCommandName() const = 0;
    // The package's move command to the position, not yet prepared.
    virtual std::unique_ptr<ICmd> makeMove(Position position) = 0;

    void doExecute() override
    {
        Context* saved = Context::find(*getSession());
        if (saved == nullptr)
        {
            trace(std::string("No Position-Context available. Missing ") + pushCommandName(),
                  TCSI::eError);
            ICmd::notifyFailed();
            return;
        }
        Position position{};
        if (!saved->pop(position))
        {
            trace("No Position on Stack", TCSI::eError);
            ICmd::notifyFailed();
            return;
        }
        dropInner();
        m_move = makeMove(position);
        m_move->prepare();
        m_move->initialize(getSession());
        m_move->execute(this);
    }
    void doStop() override { dropInner(); }

private:
    void innerEnded(bool successful)
    {
        dropInner();
        if (successful)
            ICmd::notifySuccessful();
        else
            ICmd::notifyFailed();
    }
    void dropInner()
    {
        if (m_move == nullptr)
            return;
        m_move->stop();
        m_move.reset();
    }

    std::unique_ptr<ICmd> m_move;
};

} // namespace CMDI
