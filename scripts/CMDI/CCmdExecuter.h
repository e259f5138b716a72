// Runs one command script.
//
// The executer owns a session and a root composite. It loads a script from an XML script file,
// from a member of a script archive ("startupscripts.zip|_action_calibratetta.xml") or from a
// string, starts the root with itself as caller, and reports the end to an optional callback.
// While the script runs, its owner may set session variables; "$abort" stops a script that did
// not define it (a script that wants to clean up defines and observes it). The executer is a
// statechart on the thread given at construction (by default the calling thread's statechart
// thread); the session and every command run there. A script and the files it includes are
// read within the session's bounds (CScriptBudget). It may run its script again after a run
// has ended, and is deleted by the framework after terminate. While it lives it is an observable
// of the process's registry: a diagnostic reader on any thread sees its thread, script path and
// running command.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "scripts/CMDI/CCmdComposite.h"
#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/CScriptBudget.h"
#include "scripts/CMDI/ICmdCB.h"
#include "scripts/CMDI/ICmdSessionCB.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/IObservable.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace BTI
{
class ITypedWriter;
}

namespace SERI
{
class CTextFileInput;
}

namespace CMDI
{

class CCmdExecuter : public OMReactive,
                     public ICmdCB,
                     public TCSI::IObservable,
                     public ICmdSessionCB
{
public:
    class ICmdExecuterCB
    {
    public:
        virtual ~ICmdExecuterCB() = default;
        virtual void scriptFailed() = 0;
        virtual void scriptSuccessful() = 0;
    };

    // thread none: the statechart thread of the calling thread. Never the framework's main thread.
    explicit CCmdExecuter(OMThread* thread = nullptr);
    ~CCmdExecuter() override;

    // Reads a script file or archive member ("archive.zip|member.xml"); the folder is the path up
    // to its first backslash, "V:" when it has none. Only the machine's own folders and archives
    // are read: never a memory card's files. False when it cannot be opened or read.
    bool load(const char* path);
    bool loadFromString(const std::string& script);
    // Starts the loaded script; returns the session id. Not while a run is in progress.
    int32_t execute(ICmdExecuterCB* callback, bool terminateWhenDone);
    // Ends the executer without a further report; the framework deletes it on its thread.
    void terminate();
    // For an owner that goes away while the script may still run (the machine ending): on the
    // executer's own thread the running commands stop at once, so that none is left waiting for
    // a message or a time-out, and the executer is deleted; elsewhere it ends as terminate ends
    // it. No report either way.
    void discard();
    // Asks for a change of an existing variable, handled on the executer's thread.
    void setSessionVariable(const std::string& name, double value);
    // Runs every XML member of the archive whose name does not start with "_", each in an
    // executer of its own on the calling thread, one after another (CArchiveScriptRunner).
    static void runArchiveScripts(const std::string& archiveName);
    // The statechart thread an executer made without a thread takes: the calling thread's.
    static OMThread* getThreadOfCaller();

    OMThread* getThread() override { return m_session->getThread(); }
    void cmdFailed() override { scriptEnded(false); }
    void cmdSuccessful() override { scriptEnded(true); }
    void sessionAborted() override { scriptEnded(false); }

    // The executer's state, any thread: the operating-system id of its thread, the script path
    // and the running-commands text of its session.
    void writeValue(BTI::ITypedWriter& writer) override;
    const std::string& getScriptPath() const { return m_scriptPath; }
    CCmdSession& getSession() { return *m_session; }
    CCmdComposite& getRoot() { return *m_root; }

private:
    bool readScript(SERI::CTextFileInput& input, CScriptBudget::CLoad& budget);
    void scriptEnded(bool successful);
    void onSetSessionVariable(const std::string& name, double value);
    void post(OMEvent* event);

    std::string m_scriptPath;
    bool m_terminateWhenDone = false;
    // A run is in progress: its end is reported once, whichever way it comes.
    bool m_running = false;
    std::unique_ptr<CCmdComposite> m_root;
    std::unique_ptr<CCmdSession> m_session;
    std::string m_zoneName;
    std::unique_ptr<TCSI::CTraceZone> m_scriptZone;
    // Forgotten by terminate, which may come from another thread.
    std::atomic<ICmdExecuterCB*> m_callback{nullptr};
};

} // namespace CMDI
