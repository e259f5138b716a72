/*
 * Turns the two names into a target mode, requests it and then lets messages and the timer drive
 * the command to its end. An announcement of the target finishes it successfully, while the first
 * refusal of the target starts a timer that repeats the request. Both message handlers and the
 * timer parse the names again, so a part left open follows the last system mode. The retry counter
 * and the armed flag belong to one execution and are reset at its start.
 */
#include "machine_control/MACI/CCmdMACChangeSystemMode.h"

#include "machine_control/MACI/MACIModeNames.h"
#include "runtime/SYMI/ERunModes.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"

namespace MACI
{

CCmdMACChangeSystemMode::CCmdMACChangeSystemMode() = default;

CCmdMACChangeSystemMode::~CCmdMACChangeSystemMode() = default;

void CCmdMACChangeSystemMode::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "RunMode", m_runMode);
    SERI::declare(context, "SubMode", m_subMode);
}

bool CCmdMACChangeSystemMode::parse(int32_t& runMode, int32_t& subMode)
{
    // Preloads both parts with the last mode, so an empty or "*" name simply leaves its part
    // unchanged. After a false return an output may be negative and must not be used.
    CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    bool ok = true;
    if (!m_runMode.empty() && m_runMode != "*")
    {
        runMode = findRunMode(m_runMode, SYMI::LAST_RUNMODE - 1);
        if (runMode < 0)
        {
            trace("RunMode: " + m_runMode + " is not valid RunMode!", TCSI::eError);
            ok = false;
        }
    }
    if (!m_subMode.empty() && m_subMode != "*")
    {
        subMode = findSubMode(m_subMode, SYMI::LAST_SUBMODE - 1);
        if (subMode < 0)
        {
            trace("SubMode: " + m_subMode + " is not valid SubMode!", TCSI::eError);
            ok = false;
        }
    }
    return ok;
}

void CCmdMACChangeSystemMode::doExecute()
{
    m_retries = 0;
    m_retryArmed = false;
    int32_t runMode = 0;
    int32_t subMode = 0;
    if (!parse(runMode, subMode))
    {
        notifyFailed();
        return;
    }
    int32_t lastRun = 0;
    int32_t lastSub = 0;
    CMsgMACSystemModeChanged::getLastSystemMode(lastRun, lastSub);
    if (runMode == lastRun && subMode == lastSub)
    {
        notifySuccessful();
        return;
    }
    // Listening starts before the request goes out, so an answer that comes quickly is not missed.
    m_changed.listen(*this);
    m_refused.listen(*this);
    sendRequest(runMode, subMode);
}

void CCmdMACChangeSystemMode::sendRequest(int32_t runMode, int32_t subMode)
{
    if (m_sender == nullptr)
        m_sender = std::make_unique<CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender>();
    m_sender->send(runMode, subMode);
}

void CCmdMACChangeSystemMode::onMessage(const CMsgMACSystemModeChanged& message)
{
    int32_t runMode = 0;
    int32_t subMode = 0;
    if (!isExecuting() || !parse(runMode, subMode))
        return;
    if (message.getRunMode() == runMode && message.getSubMode() == subMode)
        finish(true);
}

void CCmdMACChangeSystemMode::onMessage(const CMsgMACRequestedSystemModeNotSet& message)
{
    int32_t runMode = 0;
    int32_t subMode = 0;
    if (!isExecuting() || !parse(runMode, subMode))
        return;
    // Only the first refusal arms the timer; later ones, caused by the repeated requests, must not
    // restart it or the 200 ms rhythm would shift.
    if (message.getRunMode() == runMode && message.getSubMode() == subMode && m_retries == 0 &&
        !m_retryArmed)
    {
        m_retryArmed = true;
        startTimeout(RETRY_MS);
    }
}

void CCmdMACChangeSystemMode::onTimeout()
{
    if (!isExecuting())
        return;
    ++m_retries;
    int32_t runMode = 0;
    int32_t subMode = 0;
    // Counts 1 to 9 send the request again and count 10 fails the command, so there are ten
    // requests in all and the failure comes about 2 s after the first refusal.
    if (m_retries != RETRY_LIMIT && parse(runMode, subMode))
    {
        sendRequest(runMode, subMode);
        startTimeout(RETRY_MS);
        return;
    }
    finish(false);
}

void CCmdMACChangeSystemMode::doStop()
{
    m_changed.stop();
    m_refused.stop();
}

void CCmdMACChangeSystemMode::finish(bool successful)
{
    m_changed.stop();
    m_refused.stop();
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace MACI
