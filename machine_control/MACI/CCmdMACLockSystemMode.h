// Script command: runs "NestedCommands" (one command) with system-mode changes locked. It sends
// CMsgMACLockSystemMode true before the nested command and false after it, whether that
// succeeded or failed, and takes its outcome; without a nested command it fails. A lock still
// held when the command is stopped is released. Session thread.
#pragma once

#include "machine_control/MACI/CMsgMACLockSystemMode.h"
#include "scripts/CMDI/ACmdContainer.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>

namespace MACI
{

class CCmdMACLockSystemMode : public CMDI::ACmdContainer
{
    CMDI_COMMAND(CCmdMACLockSystemMode)

public:
    CCmdMACLockSystemMode();
    ~CCmdMACLockSystemMode() override;

    void serializeAttributes(SERI::ISerContext& context) override;
    bool traceComplexAttributes() override { return false; }

protected:
    void doExecute() override;
    void doStop() override;
    void getChildren(std::vector<ICmd*>& out) override;
    void childFailed() override;
    void childSucceeded() override;

private:
    void unlock();

    std::unique_ptr<CMDI::ICmd> m_nested;
    std::unique_ptr<CMsgMACLockSystemMode::CMsgMACLockSystemModeSender> m_sender;
    bool m_locked = false;
};

} // namespace MACI
