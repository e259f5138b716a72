// The run-time frame of one script: the thread on which all its commands run, the commands
// running now (for trace indentation and the executer's status text), the contexts that command
// classes attach, and among them the session variables: named doubles that commands set, test,
// wait for and bind to attributes. Everything runs on the session's thread, except the reading
// of the running-commands text, which the running list's mutex guards.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "scripts/CMDI/ICmdContext.h"

#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

class OMThread;

namespace TCSI
{
class CTraceZone;
}

namespace CMDI
{

class ICmd;
class ICmdSessionCB;

class CCmdSession
{
public:
    // The thread must be given and must not be the framework's main thread.
    CCmdSession(OMThread* thread, ICmdSessionCB* callback);
    virtual ~CCmdSession();
    CCmdSession(const CCmdSession&) = delete;
    CCmdSession& operator=(const CCmdSession&) = delete;

    int32_t getId() const { return m_id; }
    OMThread* getThread() const { return m_thread; }
    TCSI::CTraceZone* getTraceZone() const { return m_traceZone; }
    void setTraceZone(TCSI::CTraceZone* zone) { m_traceZone = zone; }

    void addRunningCommand(ICmd* command);
    void removeRunningCommand(ICmd* command);
    // Never below 0.
    void addRunningCount(int delta);
    int getRunningCount() const { return m_runningCount; }
    // The command started last that still runs, as text with "_" shown as blanks, or
    // "not running". Any thread (an observer reads it while the script runs).
    void getRunningCommandsText(std::string& out);
    // Held while the running list changes and while a running command takes its attributes
    // from the session's variables, so that a reader on another thread sees whole texts.
    CMutex& getRunningMutex() { return m_runningMutex; }

    ICmdContext* findContext(const std::type_info& type) const;
    void addContext(ICmdContext* context);
    class CVariableContext;
    CVariableContext* getVariableContext(bool create);
    void notifySessionFailed();
    void notifySessionSuccessful();
    // Tells the owner at once (a command that aborts its script).
    void abort();

    class CVariableContext : public ICmdContext
    {
    public:
        class IVariableChangedCB
        {
        public:
            virtual ~IVariableChangedCB() = default;
            virtual void onVariableChanged(const std::string& name, double value) = 0;
        };

        bool getVariable(const std::string& name, double& value) const;
        // Truncated toward zero.
        bool getVariable(const std::string& name, int32_t& value) const;
        bool hasVariableValue(const std::string& name, double value) const;
        // Observers hear a new variable or a changed value, at once, in registration order.
        void setVariable(const std::string& name, double value);
        void addVariableChangedCB(IVariableChangedCB* observer);
        void removeVariableChangedCB(IVariableChangedCB* observer);

    private:
        std::map<std::string, double> m_variables;
        std::vector<IVariableChangedCB*> m_observers;
    };

private:
    int m_runningCount = 0;
    int32_t m_id;
    OMThread* m_thread;
    TCSI::CTraceZone* m_traceZone = nullptr;
    std::vector<ICmdContext*> m_contexts;
    CMutex m_runningMutex;
    std::vector<ICmd*> m_runningCommands;
    ICmdSessionCB* m_callback;
};

} // namespace CMDI
