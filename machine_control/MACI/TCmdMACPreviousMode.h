// The two commands that return to the previous system mode: each sends its message (Msg) and
// ends with the next announced mode (successful) or with a refusal of the previous mode, which
// carries (LAST_RUNMODE, LAST_SUBMODE) (failed); refusals of other requests are not theirs. No
// time-out. Session thread.
#pragma once

#include "machine_control/MACI/CMsgMACChangeToPreviousSystemMode.h"
#include "machine_control/MACI/CMsgMACRequestedSystemModeNotSet.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "machine_control/MACI/CMsgMACUnlockAndChangeToPreviousSystemMode.h"
#include "runtime/SYMI/ERunModes.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <memory>

namespace MACI
{

template <class Msg> class TCmdMACPreviousMode : public CMDI::ICmd
{
public:
    // No attributes.
    void serializeAttributes(SERI::ISerContext&) override {}

    void onMessage(const CMsgMACSystemModeChanged&)
    {
        if (isExecuting())
            finish(true);
    }
    void onMessage(const CMsgMACRequestedSystemModeNotSet& message)
    {
        if (isExecuting() && message.getRunMode() == SYMI::LAST_RUNMODE &&
            message.getSubMode() == SYMI::LAST_SUBMODE)
            finish(false);
    }

protected:
    void doExecute() override
    {
        if (m_sender == nullptr)
            m_sender = std::make_unique<MSGI::TMsgSender<Msg>>();
        m_changed.listen(*this);
        m_refused.listen(*this);
        m_sender->send();
    }
    void doStop() override
    {
        m_changed.stop();
        m_refused.stop();
    }

private:
    void finish(bool successful)
    {
        doStop();
        if (successful)
            notifySuccessful();
        else
            notifyFailed();
    }

    CMDI::TCmdMsgListener<CMsgMACSystemModeChanged, TCmdMACPreviousMode> m_changed;
    CMDI::TCmdMsgListener<CMsgMACRequestedSystemModeNotSet, TCmdMACPreviousMode> m_refused;
    std::unique_ptr<MSGI::TMsgSender<Msg>> m_sender;
};

class CCmdMACChangeToPreviousSystemMode
    : public TCmdMACPreviousMode<CMsgMACChangeToPreviousSystemMode>
{
    CMDI_COMMAND(CCmdMACChangeToPreviousSystemMode)
};

class CCmdMACUnlockAndChangeToPreviousSystemMode
    : public TCmdMACPreviousMode<CMsgMACUnlockAndChangeToPreviousSystemMode>
{
    CMDI_COMMAND(CCmdMACUnlockAndChangeToPreviousSystemMode)
};

} // namespace MACI
