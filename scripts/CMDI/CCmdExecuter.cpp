#include "scripts/CMDI/CCmdExecuter.h"

#include "persistence/FSAI/CFileInfo.h"
#include "persistence/FSAI/IFileEnumerator.h"
#include "platform/oxf/OMThread.h"
#include "runtime/THM/CThreadMGR.h"
#include "scripts/CMDI/CArchiveScriptRunner.h"
#include "scripts/CMDI/CCmdFail.h"
#include "scripts/CMDI/CMDIEvents.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/IFileContainer.h"
#include "serialisation/TCSI/CObservableRegistry.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace CMDI
{

OMThread* CCmdExecuter::getThreadOfCaller()
{
    OMThread* thread = nullptr;
    if (THM::CThreadMGR::hasInstance())
        thread = THM::CThreadMGR::getInstance()->findThread(OMThread::getCurrentOsId());
    return thread != nullptr ? thread : OMThread::getCurrentThread();
}

CCmdExecuter::CCmdExecuter(OMThread* thread)
    : OMReactive(thread != nullptr ? thread : getThreadOfCaller())
{
    OMThread* own = OMReactive::getThread();
    TCSI_ASSERT(own != nullptr && own != OMThread::getMainThread());
    root()
        .leaf("running")
        .on<evCMDISetSessionVariable>([this](evCMDISetSessionVariable& event) {
            onSetSessionVariable(event.name, event.value);
        })
        .on<evCMDITerminate>([this] { OMReactive::terminate(); });
    const bool started = startBehavior();
    TCSI_ASSERT(started);
    m_session = std::make_unique<CCmdSession>(own, this);
    m_root = std::make_unique<CCmdComposite>();
    TCSI::CObservableRegistry::getInstance()->addObservable(this);
}

// The commands go before the session they were bound to.
CCmdExecuter::~CCmdExecuter()
{
    // First, so that no reader finds the executer while it is taken apart.
    if (TCSI::CObservableRegistry* registry = TCSI::CObservableRegistry::findInstance())
        registry->removeObservable(this);
    m_root.reset();
    m_session.reset();
    m_scriptZone.reset();
}

void CCmdExecuter::post(OMEvent* event)
{
    // As a command's step: it waits behind a full queue.
    const bool accepted = sendKept(event);
    TCSI_ASSERT(accepted);
}

bool CCmdExecuter::readScript(SERI::CTextFileInput& input, CScriptBudget::CLoad& budget)
{
    if (!input.isOk())
        return false;
    input.stream(static_cast<SERI::IComplexType&>(*m_root));
    const bool ok = input.getState() == SERI::IStreamer::eOk &&
                    budget.commit(static_cast<uint32_t>(std::max(input.getCurrentPos(), 0)));
    if (!ok)
    {
        // What was read before the failure must never run.
        m_root = std::make_unique<CCmdComposite>();
    }
    return ok;
}

bool CCmdExecuter::load(const char* path)
{
    {
        // An observer may be reading the path.
        CMutexGuard guard(m_session->getRunningMutex());
        m_scriptPath = path != nullptr ? path : "";
    }
    std::string folder = "V:";
    std::string fileName = m_scriptPath;
    const size_t backslash = m_scriptPath.find('\\');
    if (backslash != std::string::npos)
    {
        folder = m_scriptPath.substr(0, backslash + 1);
        fileName = m_scriptPath.substr(backslash + 1);
    }
    // The form follows the file name; a member is found through the container factory, which
    // opens archives in the machine's own folder (where the import rule let them in). A script
    // runs with the machine's rights, so a card's loose files are never one.
    bool ok = false;
    {
        CScriptBudget::CLoad budget(CScriptBudget::of(*m_session), m_scriptPath);
        SERI::CTextFileInput input(fileName, folder, SERI::CTextFileOutput::eFromName, false,
                                   SERI::EFileSource::eMachineOnly);
        ok = readScript(input, budget);
    }
    if (ok && !m_scriptZone)
    {
        m_zoneName = m_scriptPath;
        m_scriptZone = std::make_unique<TCSI::CTraceZone>(m_zoneName.c_str(), TCSI::eError);
        m_session->setTraceZone(m_scriptZone.get());
    }
    return ok;
}

bool CCmdExecuter::loadFromString(const std::string& script)
{
    RcPtr<BTI::ITypedReader> reader(
        new SERI::CStringBufferReader(script.data(), static_cast<int>(script.size())));
    CScriptBudget::CLoad budget(CScriptBudget::of(*m_session), "(script text)");
    SERI::CTextFileInput input(reader, SERI::CTextFileOutput::eXml);
    return readScript(input, budget);
}

int32_t CCmdExecuter::execute(ICmdExecuterCB* callback, bool terminateWhenDone)
{
    m_callback.store(callback);
    m_terminateWhenDone = terminateWhenDone;
    m_running = true;
    m_root->initialize(m_session.get());
    // Initialising loads the includes: a script with a refused one runs none of its commands,
    // not even those of the files loaded before the refusal. It fails as a command does.
    if (CScriptBudget::of(*m_session).isRefused())
    {
        m_root = std::make_unique<CCmdComposite>();
        m_root->addCommand(std::make_unique<CCmdFail>());
        m_root->initialize(m_session.get());
    }
    m_root->prepare();
    m_root->execute(this);
    return m_session->getId();
}

void CCmdExecuter::scriptEnded(bool successful)
{
    if (!m_running)
        return;
    m_running = false;
    m_root->stop();
    if (successful)
        m_session->notifySessionSuccessful();
    else
        m_session->notifySessionFailed();
    if (ICmdExecuterCB* callback = m_callback.load())
    {
        if (successful)
            callback->scriptSuccessful();
        else
            callback->scriptFailed();
    }
    if (m_terminateWhenDone)
        terminate();
}

void CCmdExecuter::terminate()
{
    m_callback.store(nullptr);
    // Once ended, the executer takes no more events and a second request has nothing to do.
    if (!isTerminated())
        post(new evCMDITerminate());
}

void CCmdExecuter::discard()
{
    m_callback.store(nullptr);
    // Its end may already be queued, or its thread is another: the end event deletes it there.
    if (isTerminated() || getThreadOfCaller() != OMReactive::getThread())
    {
        terminate();
        return;
    }
    if (m_running)
    {
        m_running = false;
        m_root->stop();
    }
    delete this;
}

void CCmdExecuter::setSessionVariable(const std::string& name, double value)
{
    post(new evCMDISetSessionVariable(name, value));
}

void CCmdExecuter::onSetSessionVariable(const std::string& name, double value)
{
    CCmdSession::CVariableContext* variables = m_session->getVariableContext(false);
    double current = 0.0;
    if (variables != nullptr && variables->getVariable(name, current))
    {
        variables->setVariable(name, value);
        return;
    }
    if (name == "$abort")
        scriptEnded(false);
}

void CCmdExecuter::writeValue(BTI::ITypedWriter& writer)
{
    std::string path;
    std::string running;
    {
        CMutexGuard guard(m_session->getRunningMutex());
        path = m_scriptPath;
    }
    m_session->getRunningCommandsText(running);
    writer.write(m_session->getThread()->getOsId()).write(path).write(running);
}

void CCmdExecuter::runArchiveScripts(const std::string& archiveName)
{
    RcPtr<SERI::IFileContainer> archive;
    SERI::IFileContainer::CFactory::getInstance().openContainer(archive, archiveName);
    if (archive.isNull())
        return;
    RcHandle<FSAI::IFileEnumerator> members;
    archive->createFileEnumerator(members, "*.xml");
    if (members.isNull())
        return;
    std::vector<std::string> names;
    while (members->hasMore())
    {
        std::string name = members->getNext().getName();
        if (!name.empty() && name[0] != '_')
            names.push_back(std::move(name));
    }
    CArchiveScriptRunner::start(archiveName, std::move(names));
}

} // namespace CMDI
