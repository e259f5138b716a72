// Script command: locks the start of the main drive, waits until the drive stands, runs
// NestedCommands and releases the lock. The lock is the command's own (its sender is the
// locking party). When the drive's answer says a move is still under way, TimeoutMs 0 fails at
// once, a negative TimeoutMs waits for the stand-still without limit and a positive one limits
// the wait and the nested run together. The lock is released on every way out: success,
// failure, time-out, stop and destruction. Once NestedCommands run, further drive states are
// not listened to. Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDisableStartResult.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "scripts/CMDI/ACmdContainer.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <cstdint>
#include <memory>

namespace UMSI
{

class CCmdUMSLockDrive : public CMDI::ACmdContainer
{
    CMDI_COMMAND(CCmdUMSLockDrive)

public:
    ~CCmdUMSLockDrive() override;

    void serializeAttributes(SERI::ISerContext& context) override;
    void onMessage(const CMsgUMSDisableStartResult& message);
    void onMessage(const CMsgUMSDriveState& message);

    bool isLocked() const { return m_locked; }

protected:
    void doExecute() override;
    void doStop() override;
    void onTimeout() override;
    void getChildren(std::vector<ICmd*>& out) override;
    void childFailed() override;
    void childSucceeded() override;

private:
    void runNested();
    void release();

    int32_t m_timeoutMs = 0;
    std::unique_ptr<ICmd> m_nestedCommands;
    CMsgUMSDisableStart::CMsgUMSDisableStartSender m_sender;
    uint32_t m_serial = 0;
    bool m_locked = false;
    bool m_nestedRunning = false;
    CMDI::TCmdMsgListener<CMsgUMSDisableStartResult, CCmdUMSLockDrive> m_answer;
    CMDI::TCmdMsgListener<CMsgUMSDriveState, CCmdUMSLockDrive> m_driveState;
};

} // namespace UMSI
