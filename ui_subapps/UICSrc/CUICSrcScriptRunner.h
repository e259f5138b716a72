// Runs the command script of the current service sub-mode for the service screen. A start or
// step command starts the sub-mode's script (member "<sub-mode name>.xml" of the archive
// "servicescriptsstandard.zip"; the sub-modes Default, Idle and IdlePAM have none); while it runs,
// any command, a user's confirmation or a stop sets its session variable "$abort", and a
// "Passed" or "Failed" test response from elsewhere ends the run. The runner reports the test
// state as CMsgSRCTestResponse (1 running, 3 passed, 4 failed) and keeps a one-line status text:
// "Running...", the script's own output lines, then "Successful!" or "Test failed!", or
// "Failed to Load: " and the script name. A script that has not ended ABORT_GRACE_MS after its
// "$abort" was set (one that defines the variable and never looks at it) is ended, failed.
//
// Two states, told by the executer: idle (none) and running (one). The runner, its executer and
// its receivers live on the thread that made it (the window thread); the executer runs its
// commands there, and an endless loop of them yields to the screen (CCmdRepeat). The status model
// is reference counted: its owner holds one reference, and a running script one more. The screen
// shows at most the first 99 characters of the status text.
#pragma once

#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/MSGI/IMsgReceiverThread.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "scripts/CMDI/CMsgCMDOutput.h"
#include "service_mode/SRCI/CMsgSRCTestResponse.h"
#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"

#include <cstdint>
#include <string>

namespace UICSrc
{

class CUICSrcScriptRunner : public CMDI::CCmdExecuter::ICmdExecuterCB,
                            public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver,
                            public UIF::CUIFDefaultPresentationModel,
                            public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender,
                            public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver,
                            public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver,
                            public virtual MSGI::IMsgReceiverThread
{
public:
    static constexpr int DISPLAY_SIZE = 100;

    CUICSrcScriptRunner();
    ~CUICSrcScriptRunner() override;

    // Takes a test command (0 start, 1 step, 2 stop) for the sub-mode; the run mode is not
    // looked at.
    void run(int32_t runMode, int32_t subMode, int32_t command);
    // Empties the status text and notifies; a running script goes on.
    void reset();
    // The owner goes (the machine ends): a running script ends at once without a verdict, and
    // the run's own reference is given back.
    void shutdown();

    // The script of a sub-mode, or empty for the sub-modes without one.
    static std::string getScriptName(int32_t subMode);

    // End of the run, from the executer or from a test response; nothing while idle.
    void scriptFailed() override;
    void scriptSuccessful() override;

    // Formats the status text into the display buffer; the provider shows that buffer.
    UIF::IUIFTextProvider* getTextProvider() override;

    using CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver::receive;
    using SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver::receive;
    using SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver::receive;
    void receive(const CMDI::CMsgCMDOutput& message) override;
    void receive(const SRCI::CMsgSRCTestResponse& message) override;
    void receive(const SRCI::CMsgSRCTestUserConfirmed& message) override;

    bool isRunning() const { return m_executer != nullptr; }
    const std::string& getStatusText() const { return m_statusText; }
    int32_t getSessionId() const { return m_sessionId; }

    // How long a script may take to answer "$abort" before it is ended without it.
    static constexpr unsigned ABORT_GRACE_MS = 1000;

private:
    class CAbortTimer : public MSGI::CMsgTimer::CMsgTimerReceiver
    {
    public:
        explicit CAbortTimer(CUICSrcScriptRunner& runner) : m_runner(runner) {}
        using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
        void receive(const MSGI::CMsgTimer&) override { m_runner.abortTimedOut(); }

    private:
        CUICSrcScriptRunner& m_runner;
    };

    void start(int32_t subMode);
    void abort();
    // The grace after "$abort" has passed and the script still runs: it ends, failed.
    void abortTimedOut();
    void finish(bool successful);
    void setStatus(const std::string& text);

    std::string m_statusText;
    int32_t m_sessionId = 0;
    char m_display[DISPLAY_SIZE] = {};
    CMDI::CCmdExecuter* m_executer = nullptr;
    UIF::CUIFSimpleTextProvider* m_textProvider = nullptr;
    CAbortTimer m_abortTimer{*this};
};

} // namespace UICSrc
