#include "scripts/CMDI/CCmdExecuter.h"

#include "persistence/FSAI/CFileInfo.h"
#include "persistence/FSAI/IFileEnumerator.h"
#include "platform/oxf/OMThread.h"
#include "runtime/THM/CThreadMGR.h"
#include "scripts/CMDI/CMDIEvents.h"
#include "serialisation/SERI/CBufferedFileReader.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"
#include "serialisation/SERI/IFileContainer.h"
#include "serialisation/SERI/SERIUtilities.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace CMDI
{

namespace
{
OMThread* executerThreadOfCaller()
{
    OMThread* thread = nullptr;
    if (THM::CThreadMGR::hasInstance())
        thread = THM::CThreadMGR::getInstance()->findThread(OMThread::getCurrentOsId());
    return thread != nullptr ? thread : OMThread::getCurrentThread();
}
} // namespace

CCmdExecuter::CCmdExecuter(OMThread* thread) : OMReactive(thread != nullptr ? thread : executerThreadOfCaller())
{
    OMThread* own = OMReactive::getThread();
    TCSI_ASSERT(own != nullptr && own != OMThread::getMainThread());
    root().leaf("running")
        .on<evCMDISetSessionVariable>([this](evCMDISetSessionVariable& event)
                                      { onSetSessionVariable(event.name, event.value); })
        .on<evCMDITerminate>([this] { OMReactive::terminate(); });
    const bool started = startBehavior();
    TCSI_ASSERT(started);
    m_session = std::make_unique<CCmdSession>(own, this);
    m_root = std::make_unique<CCmdComposite>();
}

// The commands go before the session they were bound to.
CCmdExecuter::~CCmdExecuter()
{
    m_root.reset();
    m_session.reset();
    m_scriptZone.reset();
}

void CCmdExecuter::post(OMEvent* event)
{
    const bool accepted = send(event);
    TCSI_ASSERT(accepted);
}

bool CCmdExecuter::readScript(BTI::ITypedReader& reader)
{
    if (!reader.isOk())
        return false;
    // A missing "OBJECT" frame makes the first read fail below.
    SERI::CXmlScanner scanner(reader);
    (void)scanner.readObjectStart();
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.stream(static_cast<SERI::IComplexType&>(*m_root));
    const bool ok = streamer.getState() == SERI::IStreamer::eOk;
    if (!ok)
    {
        // What was read before the failure must never run.
        m_root = std::make_unique<CCmdComposite>();
    }
    return ok;
}

bool CCmdExecuter::load(const char* path)
{
    m_scriptPath = path != nullptr ? path : "";
    std::string folder = "V:";
    std::string fileName = m_scriptPath;
    const size_t backslash = m_scriptPath.find('\\');
    if (backslash != std::string::npos)
    {
        folder = m_scriptPath.substr(0, backslash + 1);
        fileName = m_scriptPath.substr(backslash + 1);
    }
    // Scripts are XML object files; no other object format holds one.
    if (!SERI::containsNoCase(fileName.c_str(), "xml"))
        return false;
    // A member is found only through the container factory, which opens archives in the
    // machine's own folder (where the import rule let them in).
    SERI::CBufferedFileReader reader(fileName, folder, 2, false);
    const bool ok = readScript(reader);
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
    SERI::CStringBufferReader reader(script.data(), static_cast<int>(script.size()));
    return readScript(reader);
}

int32_t CCmdExecuter::execute(ICmdExecuterCB* callback, bool terminateWhenDone)
{
    m_callback.store(callback);
    m_terminateWhenDone = terminateWhenDone;
    m_running = true;
    m_root->initialize(m_session.get());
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

std::string CCmdExecuter::getStatusText()
{
    std::string running;
    m_session->getRunningCommandsText(running);
    return std::to_string(m_session->getThread()->getOsId()) + " " + m_scriptPath + " " + running;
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
    while (members->hasMore())
    {
        const std::string name = members->getNext().getName();
        if (name.empty() || name[0] == '_')
            continue;
        auto* executer = new CCmdExecuter();
        const std::string path = archiveName + "|" + name;
        if (executer->load(path.c_str()))
            executer->execute(nullptr, true);
        else
            executer->terminate();
    }
}

} // namespace CMDI
