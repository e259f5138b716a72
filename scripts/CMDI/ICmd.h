// The base of every script command.
//
// A script is a tree of commands read from XML; each command is a serialisable complex type
// whose attributes come from the script. Every command runs asynchronously on the thread of its
// session: execute only posts an event to the command's own small statechart (its runner),
// which copies the alias-bound session variables into the attributes and then calls doExecute.
// The command ends, later or at once, with exactly one notifySuccessful or notifyFailed, which
// its caller hears in its own thread. A command that waits returns from doExecute and ends
// from a timeout (startTimeout, onTimeout), a message receiver or a variable observer. The
// running set and count of the session are changed without a lock: everything of a script runs
// on the session's thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <cstdint>
#include <string>
#include <vector>

class OMThread;

namespace TCSI
{
class CTraceZone;
}

namespace CMDI
{

class CCmdSession;
class ICmdCB;

class ICmd : public SERI::IComplexType
{
public:
    ICmd() = default;
    ~ICmd() override;
    ICmd(const ICmd&) = delete;
    ICmd& operator=(const ICmd&) = delete;

    // Reads the attributes and keeps the alias bindings met inside this command, nested
    // commands included.
    void read(SERI::IInputStreamer& streamer) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    // Whether trace lines show nested commands.
    virtual bool traceComplexAttributes() { return true; }

    // Binds the command to a session (its runner is made on the session's thread the first
    // time) and initialises what it holds.
    void initialize(CCmdSession* session);
    void prepare() { doPrepare(); }
    // Starts one execution; the end reaches the caller later, in the caller's thread.
    void execute(ICmdCB* caller);
    void notifySuccessful() { end(true); }
    void notifyFailed() { end(false); }
    // Ends the command's part without a report; a later notification reaches nobody.
    void stop();
    // Arms the command timeout (above 0 ms; 32 bits, longer than one message timer can run).
    void startTimeout(int32_t ms);
    bool isExecuting() const { return m_caller != nullptr; }
    CCmdSession* getSession() const { return m_session; }
    // Writes "<class name>: <text>" to the command's zone when it is enabled at level.
    void trace(const char* text, int level);
    void trace(const std::string& text, int level) { trace(text.c_str(), level); }
    // The zone of the command: its session's, else the package's.
    TCSI::CTraceZone& getTraceZone() const;

    // The command as one line of text (class name, simple attributes, nested commands when
    // asked), as trace lines show it.
    std::string toText(bool complexAttributes);

    class CAsyncRunner;
    class CTracer;

protected:
    virtual void doExecute() = 0;
    virtual void doPrepare() {}
    virtual void doStop() {}
    virtual void onInitialize() {}
    virtual void onTimeout() {}
    // Copies the current values of the bound session variables into their attributes; false
    // (with a trace) at the first one that cannot be served.
    virtual bool assignVariablesToAttributes();

    // Composite commands read without keeping alias bindings.
    void readWithoutAliases(SERI::IInputStreamer& streamer) { SERI::IComplexType::read(streamer); }
    // The alias-bound attributes met while reading, in reading order.
    const std::vector<RcPtr<SERI::ISimpleAttribute>>& getAliasList() const { return m_aliasList; }

private:
    friend class CAsyncRunner;
    void end(bool successful);
    void runExecution();

    std::vector<RcPtr<SERI::ISimpleAttribute>> m_aliasList;
    uint16_t m_objectId = 0;
    CAsyncRunner* m_runner = nullptr;
    CCmdSession* m_session = nullptr;
    ICmdCB* m_caller = nullptr;
};

// The command's statechart on the session's thread: running, or checking a timeout.
class ICmd::CAsyncRunner : public OMReactive
{
public:
    CAsyncRunner(ICmd* command, OMThread* thread);
    ~CAsyncRunner() override;

    void postExecute();
    void postWaitForTimeout(int32_t ms);
    // Posts a cancel only while a timeout is armed.
    void cancelTimeout();
    void onTimerExpired();

    class CTimeout : public MSGI::CMsgTimer::CMsgTimerReceiver
    {
    public:
        explicit CTimeout(CAsyncRunner& runner) : m_runner(runner) {}
        void receive(const MSGI::CMsgTimer& message) override;
        using MSGI::CMsgTimer::CMsgTimerReceiver::receive;

    private:
        CAsyncRunner& m_runner;
    };

private:
    void post(OMEvent* event);
    // False when no message timer is free.
    bool armTimer(int32_t ms);
    void failWithoutTimer();

    ICmd* m_command;
    CTimeout* m_timeout = nullptr;
    OMState* m_running = nullptr;
    OMState* m_checkTimeout = nullptr;
    // What is left of a timeout longer than one message timer can run.
    int64_t m_remainingMs = 0;
};

} // namespace CMDI
