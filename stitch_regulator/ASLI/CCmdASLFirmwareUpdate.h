// Script command: has the stitch-regulator foot's application firmware replaced now and ends
// with the outcome. It asks the foot controller (CMsgASLFirmwareUpdate), which queues its
// download with the image its update table names for the attached foot, and waits for the
// answer of that request: successful once the image was written, read back equal and started;
// failed, with the reason in the trace, without a foot, without an image for it, when the image
// is refused or the foot does not take it, while the controller serves the foot otherwise, or
// when no answer comes within TimeoutMs. A running download is never cut short by the script:
// a foot whose flash was erased and not written again would have no application.
// Runs on the session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"
#include "stitch_regulator/ASLI/CMsgASLFirmwareUpdate.h"
#include "stitch_regulator/ASLI/CMsgASLFirmwareUpdateResult.h"

#include <cstdint>

namespace ASLI
{

class CCmdASLFirmwareUpdate : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdASLFirmwareUpdate)

public:
    // Long enough for the foot's largest image at the link's 19200 baud.
    static constexpr int32_t DEFAULT_TIMEOUT_MS = 600000;

    void serializeAttributes(SERI::ISerContext& context) override;

    // The controller's answer, on the session's thread.
    void onMessage(const CMsgASLFirmwareUpdateResult& result);

    // The reason of a result, as the trace gives it.
    static const char* resultText(int32_t result);

protected:
    void doExecute() override;
    void doStop() override;
    void onTimeout() override;

private:
    int32_t m_timeoutMs = DEFAULT_TIMEOUT_MS;
    uint32_t m_requestId = 0;
    CMDI::TCmdMsgListener<CMsgASLFirmwareUpdateResult, CCmdASLFirmwareUpdate> m_listener;
    CMsgASLFirmwareUpdate::CMsgASLFirmwareUpdateSender m_sender;
};

} // namespace ASLI
