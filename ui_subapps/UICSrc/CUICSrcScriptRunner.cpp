#include "ui_subapps/UICSrc/CUICSrcScriptRunner.h"

#include "runtime/SYMI/ERunModes.h"

#include <cstdio>
#include <utility>

namespace UICSrc
{

namespace
{
constexpr const char* ARCHIVE_PREFIX = "servicescriptsstandard.zip|";
constexpr const char* ABORT_VARIABLE = "$abort";
} // namespace

// The runner's own responses would come back to it: a late "Passed" of an ended run must not end
// the next one.
CUICSrcScriptRunner::CUICSrcScriptRunner()
{
    SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver::setOwnSender(this);
}

CUICSrcScriptRunner::~CUICSrcScriptRunner()
{
    m_abortTimer.stopTimer();
    if (m_executer != nullptr)
        m_executer->terminate();
    if (m_textProvider != nullptr)
        m_textProvider->release();
}

std::string CUICSrcScriptRunner::getScriptName(int32_t subMode)
{
    if (subMode <= SYMI::IdlePAM || subMode > SYMI::LAST_SUBMODE)
        return {};
    return std::string(ARCHIVE_PREFIX) + SYMI::s_runModeNames[SYMI::RUN_MODE_NAME_COUNT + subMode] +
           ".xml";
}

void CUICSrcScriptRunner::run(int32_t /*runMode*/, int32_t subMode, int32_t command)
{
    switch (command)
    {
    case 0:
    case 1:
        if (isRunning())
            abort();
        else
            start(subMode);
        break;
    case 2:
        abort();
        break;
    default:
        break;
    }
}

void CUICSrcScriptRunner::reset()
{
    setStatus({});
}

void CUICSrcScriptRunner::shutdown()
{
    CMDI::CCmdExecuter* executer = std::exchange(m_executer, nullptr);
    if (executer == nullptr)
        return;
    m_abortTimer.stopTimer();
    executer->discard();
    // The owner still holds its reference, so this is never the last one.
    release();
}

void CUICSrcScriptRunner::start(int32_t subMode)
{
    const std::string name = getScriptName(subMode);
    if (name.empty())
        return;
    m_executer = new CMDI::CCmdExecuter();
    if (!m_executer->load(name.c_str()))
    {
        m_executer->terminate();
        m_executer = nullptr;
        setStatus("Failed to Load: " + name);
        return;
    }
    addRef();
    m_statusText = "Running...";
    m_sessionId = m_executer->execute(this, false);
    notifyObservers();
    send(SRCI::eSRCTestResponseRunning);
}

void CUICSrcScriptRunner::abort()
{
    if (m_executer == nullptr)
        return;
    m_executer->setSessionVariable(ABORT_VARIABLE, 1.0);
    if (!m_abortTimer.isTimerRunning() && !m_abortTimer.startOneShotTimer(ABORT_GRACE_MS))
        abortTimedOut();
}

void CUICSrcScriptRunner::abortTimedOut()
{
    CMDI::CCmdExecuter* executer = std::exchange(m_executer, nullptr);
    if (executer == nullptr)
        return;
    // On its own thread (this one) the executer stops its commands at once and goes.
    executer->discard();
    m_statusText = "Test failed!";
    send(SRCI::eSRCTestResponseFailed);
    notifyObservers();
    release();
}

void CUICSrcScriptRunner::scriptFailed()
{
    finish(false);
}

void CUICSrcScriptRunner::scriptSuccessful()
{
    finish(true);
}

void CUICSrcScriptRunner::finish(bool successful)
{
    if (m_executer == nullptr)
        return;
    m_abortTimer.stopTimer();
    m_executer->terminate();
    m_executer = nullptr;
    m_statusText = successful ? "Successful!" : "Test failed!";
    send(successful ? SRCI::eSRCTestResponsePassed : SRCI::eSRCTestResponseFailed);
    notifyObservers();
    // The last reference may be this one: nothing of the runner is touched after it.
    release();
}

void CUICSrcScriptRunner::setStatus(const std::string& text)
{
    m_statusText = text;
    notifyObservers();
}

UIF::IUIFTextProvider* CUICSrcScriptRunner::getTextProvider()
{
    // At most DISPLAY_SIZE - 1 characters; a longer text is cut.
    std::snprintf(m_display, sizeof(m_display), "%s", m_statusText.c_str());
    if (m_textProvider == nullptr)
    {
        m_textProvider = new UIF::CUIFSimpleTextProvider(m_display, false);
        m_textProvider->addRef();
    }
    return m_textProvider;
}

void CUICSrcScriptRunner::receive(const CMDI::CMsgCMDOutput& message)
{
    if (isRunning() && message.getSessionId() == m_sessionId)
        setStatus(message.getText());
}

void CUICSrcScriptRunner::receive(const SRCI::CMsgSRCTestResponse& message)
{
    if (!isRunning())
        return;
    if (message.getResponse() == SRCI::eSRCTestResponsePassed)
        scriptSuccessful();
    else if (message.getResponse() == SRCI::eSRCTestResponseFailed)
        scriptFailed();
}

void CUICSrcScriptRunner::receive(const SRCI::CMsgSRCTestUserConfirmed& /*message*/)
{
    abort();
}

} // namespace UICSrc
