/*
 * Carries one request and reply over the shared writer and reader, and sorts each way a run can
 * end into a repeat or a final outcome. Repeats are requested from the executor, not started here,
 * and both go through the caller and executor stored by begin. After detach those pointers are
 * null, so the handlers still release the writer but report to nobody.
 */
#include "stitch_regulator/ASL/CZltCommand.h"

#include "stitch_regulator/ASL/ASLTraceZone.h"
#include "stitch_regulator/ASL/CZLTReader.h"
#include "stitch_regulator/ASL/CZLTWriter.h"
#include "stitch_regulator/ASL/IZLTFootCB.h"
#include "stitch_regulator/ASL/IZltCommandExecutor.h"

#include <cstdio>

namespace ASL
{

CZltCommand::CZltCommand(CZLTReader& reader, CZLTWriter& writer)
    : m_reader(reader), m_writer(writer)
{
}

void CZltCommand::resetRetryCounters()
{
    // Resetting these on a repeated run as well would let a foot that keeps failing be retried
    // without end.
    m_replyErrorRetries = 0;
    m_timeoutRetries = 0;
}

void CZltCommand::detach()
{
    m_caller = nullptr;
    m_executor = nullptr;
}

void CZltCommand::begin(IZLTFootCB* callback, IZltCommandExecutor* executor)
{
    m_caller = callback;
    m_executor = executor;
}

void CZltCommand::exchange(const char* request, int requestLength, char* reply, int replyLength,
                           int timeoutMs)
{
    // Both calls just queue events, and the read does not wait for onStreamWritten, so the reply
    // timeout also covers the time the request takes to go out.
    m_writer.write(request, requestLength, this);
    m_reader.read(reply, replyLength, this, timeoutMs);
}

void CZltCommand::fail()
{
    if (m_caller != nullptr)
        m_caller->commandFailedBy(*this);
    finish();
}

void CZltCommand::succeed()
{
    if (m_caller != nullptr)
        m_caller->commandDoneBy(*this);
    finish();
}

void CZltCommand::runAgain()
{
    m_writer.onStreamSent();
    if (m_executor != nullptr)
        m_executor->onCommandFailed(this, m_caller);
}

void CZltCommand::traceRejected(const char* name, unsigned char received, const char* expected)
{
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", received);
    std::string text = std::string(name) + ": reply byte " + byte;
    // Printable characters except the space are shown as well: 0x41 is traced as 0x41 'A', while
    // 0x0D appears as the number alone.
    if (received >= 0x21 && received <= 0x7E)
        text += std::string(" '") + static_cast<char>(received) + "'";
    traceWarning(text + " rejected, expected " + expected);
}

void CZltCommand::rejectReply(const char* name, unsigned char received, const char* expected)
{
    traceRejected(name, received, expected);
    onReplyError(name, static_cast<char>(received));
}

void CZltCommand::finish()
{
    if (m_executor != nullptr)
        m_executor->onCommandExecuted(this);
}

void CZltCommand::onReplyError(const char* /*name*/, char /*firstByte*/)
{
    m_reader.resetUartDevice();
    m_writer.onStreamSent();
    // Two rejected replies raise the counter from 0 to 2 and ask for a repeat; the third fails. As
    // timeouts count separately, two of each can precede the final failure in a fifth run.
    if (m_replyErrorRetries < MAX_RETRIES)
    {
        ++m_replyErrorRetries;
        if (m_executor != nullptr)
            m_executor->onCommandFailed(this, m_caller);
        return;
    }
    fail();
}

void CZltCommand::onTimeout()
{
    m_reader.resetUartDevice();
    m_writer.onStreamSent();
    if (m_timeoutRetries < MAX_RETRIES)
    {
        ++m_timeoutRetries;
        if (m_executor != nullptr)
            m_executor->onCommandTimeout(this, m_caller);
        return;
    }
    // Not fail(), because the caller is to hear of a timeout and not of a failure.
    if (m_caller != nullptr)
        m_caller->commandTimeoutBy(*this);
    finish();
}

void CZltCommand::onStreamError(bool retry)
{
    // The reader has already queued the device reset, so just the writer needs releasing.
    m_writer.onStreamSent();
    if (retry)
    {
        if (m_executor != nullptr)
            m_executor->onCommandFailed(this, m_caller);
        return;
    }
    fail();
}

} // namespace ASL
