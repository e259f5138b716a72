// Script command: plays the upper shaft control for one exchange with the foot control. It
// waits for a set message with State; that one it echoes at once (a result with the message's
// serial number and State) and then, when its wait ends, answers with Result and succeeds.
// TimeoutMs limits the wait for the set message (0 counts as 10 ms from then on; negative waits
// without limit); WaitMs is the delay of the final answer (0 answers at the echo's place by
// succeeding, negative never). The command timeout cannot be re-armed while it runs, so with a
// TimeoutMs the final answer comes when TimeoutMs has passed. A set message with another State
// fails the command unless WaitState is set. Its receiver is made on the session's thread at
// the first execution and lives as long as the command.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "sensors_inputs/MSSI/CMsgMSSResult.h"
#include "sensors_inputs/MSSI/CMsgMSSSet.h"

#include <cstdint>
#include <memory>

namespace MSSI
{

class CCmdMSSTest : public CMDI::ICmd, public CMsgMSSResult::CMsgMSSResultSender
{
    CMDI_COMMAND(CCmdMSSTest)

public:
    class CMSSSetReceiver : public CMsgMSSSet::CMsgMSSSetReceiver
    {
    public:
        explicit CMSSSetReceiver(CCmdMSSTest* command) : m_command(command) {}

        using CMsgMSSSet::CMsgMSSSetReceiver::receive;
        void receive(const CMsgMSSSet& message) override;

    private:
        CCmdMSSTest* m_command;
    };

    CCmdMSSTest();
    ~CCmdMSSTest() override;

    void serializeAttributes(SERI::ISerContext& context) override;
    void onSet(const CMsgMSSSet& message);

protected:
    void doExecute() override;
    void onTimeout() override;

private:
    int32_t m_state = 0;
    int32_t m_result = 0;
    int32_t m_timeoutMs = 0;
    int32_t m_waitMs = 0;
    bool m_waitState = false;
    int32_t m_matchedId = 0;
    bool m_waiting = true;
    std::unique_ptr<CMSSSetReceiver> m_receiver;
};

} // namespace MSSI
