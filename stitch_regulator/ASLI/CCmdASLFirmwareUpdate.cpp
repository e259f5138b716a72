/*
 * Sends one firmware update request and turns the matching answer into the command's outcome.
 * doExecute starts listening, sends, and starts the timeout; after that onMessage, onTimeout or
 * doStop ends the wait, and each of them stops the listener.
 */
#include "stitch_regulator/ASLI/CCmdASLFirmwareUpdate.h"

#include "serialisation/SERI/Declare.h"

#include <string>

namespace ASLI
{

void CCmdASLFirmwareUpdate::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

const char* CCmdASLFirmwareUpdate::resultText(int32_t result)
{
    switch (result)
    {
    case CMsgASLFirmwareUpdateResult::eUpdated:
        return "the foot's firmware was updated";
    case CMsgASLFirmwareUpdateResult::eNoFoot:
        return "no stitch-regulator foot answers";
    case CMsgASLFirmwareUpdateResult::eNoImage:
        return "the update table names no image for the attached foot";
    case CMsgASLFirmwareUpdateResult::eFailed:
        return "the download failed";
    case CMsgASLFirmwareUpdateResult::eBusy:
        return "the foot controller is busy";
    // The result arrives as a plain integer, so a value outside the enumeration is possible.
    default:
        return "unknown result";
    }
}

void CCmdASLFirmwareUpdate::doExecute()
{
    if (m_timeoutMs <= 0)
    {
        trace("TimeoutMs " + std::to_string(m_timeoutMs) + " refused, it must be above 0",
              TCSI::eError);
        notifyFailed();
        return;
    }
    // Listening before the request goes out: no answer can be missed.
    m_listener.listen(*this);
    bool delivered = false;
    m_requestId = m_sender.MSGI::IMsgSender::send(new CMsgASLFirmwareUpdate(), nullptr, &delivered);
    // With no receiver there will be no answer, so the command fails at once instead of waiting
    // out the timeout.
    if (!delivered)
    {
        m_listener.stop();
        trace("no stitch-regulator foot controller takes the request", TCSI::eError);
        notifyFailed();
        return;
    }
    startTimeout(m_timeoutMs);
}

void CCmdASLFirmwareUpdate::onMessage(const CMsgASLFirmwareUpdateResult& result)
{
    // Answers to other requests are ignored and the wait goes on. The Id travels signed and is
    // compared unsigned, so serial number 4294967295, received as -1, still matches.
    if (!isExecuting() || static_cast<uint32_t>(result.getId()) != m_requestId)
        return;
    m_listener.stop();
    if (result.getResult() == CMsgASLFirmwareUpdateResult::eUpdated)
    {
        trace(resultText(result.getResult()), TCSI::eInfo);
        notifySuccessful();
        return;
    }
    trace(resultText(result.getResult()), TCSI::eError);
    notifyFailed();
}

// Ends only the listening; the request already sent is not withdrawn.
void CCmdASLFirmwareUpdate::doStop()
{
    m_listener.stop();
}

void CCmdASLFirmwareUpdate::onTimeout()
{
    m_listener.stop();
    trace("no answer within " + std::to_string(m_timeoutMs) + " ms", TCSI::eError);
    notifyFailed();
}

} // namespace ASLI
