/*
 * Runs a script command as a chain of events on its session's thread and writes its trace lines.
 * execute registers the command and posts an event; the runner answers it with runExecution, which
 * fills the bound attributes and calls doExecute or reports failure. Every reported end goes
 * through end, which undoes the registration, cancels a timeout and tells the caller. m_caller
 * doubles as the sign that an execution is under way, and late timer events are checked against
 * it. initialize must come before execute, since it makes the runner.
 */
#include "scripts/CMDI/ICmd.h"

#include "platform/oxf/OMThread.h"
#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/CMDIEvents.h"
#include "scripts/CMDI/CMDITraceZone.h"
#include "scripts/CMDI/CVariableToAttributeStreamer.h"
#include "scripts/CMDI/ICmdCB.h"
#include "scripts/CMDI/ICmdTracer.h"
#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace CMDI
{

ICmd::~ICmd()
{
    delete m_runner;
}

void ICmd::read(SERI::IInputStreamer& streamer)
{
    m_aliasList.clear();
    std::vector<RcPtr<SERI::ISimpleAttribute>>& bindings = streamer.getAliasList();
    // The streamer's list may already hold bindings from outside this command, so only those added
    // during this read are taken: with 3 entries before and 5 after, entries 3 and 4 are this
    // command's.
    const size_t first = bindings.size();
    SERI::IComplexType::read(streamer);
    for (size_t i = first; i < bindings.size(); ++i)
        m_aliasList.push_back(bindings[i]);
}

void ICmd::initialize(CCmdSession* session)
{
    TCSI_ASSERT(session != nullptr);
    m_session = session;
    // The runner is made once and stays on the thread of the first session; a later call changes
    // the session pointer only.
    if (m_runner == nullptr)
    {
        m_runner = new CAsyncRunner(this, session->getThread());
        const bool started = m_runner->startBehavior();
        TCSI_ASSERT(started);
    }
    onInitialize();
}

void ICmd::execute(ICmdCB* caller)
{
    m_caller = caller;
    if (m_session != nullptr)
        m_session->addRunningCommand(this);
    // Traced before the count rises, while end traces after lowering it, so the first and last
    // lines of a command get the same indentation and commands started in between are set deeper.
    CTracer(*this).traceExecuting();
    if (m_session != nullptr)
        m_session->addRunningCount(1);
    TCSI_ASSERT(m_runner != nullptr);
    m_runner->postExecute();
}

void ICmd::runExecution()
{
    bool assigned = true;
    if (m_session != nullptr)
    {
        // Held only while the variables are copied. The guard ends with this block, so doExecute
        // and notifyFailed run without the mutex.
        CMutexGuard guard(m_session->getRunningMutex());
        assigned = assignVariablesToAttributes();
    }
    else
        assigned = assignVariablesToAttributes();
    if (assigned)
        doExecute();
    else
        notifyFailed();
}

void ICmd::end(bool successful)
{
    if (m_session != nullptr)
    {
        m_session->removeRunningCommand(this);
        m_session->addRunningCount(-1);
    }
    TCSI_ASSERT(m_runner != nullptr);
    m_runner->cancelTimeout();
    CTracer tracer(*this);
    if (successful)
        tracer.traceSuccessful();
    else
        tracer.traceFailed();
    // Cleared before the call, so isExecuting is already false when the caller is told, and a
    // caller set by a new execute during the notification is not wiped afterwards. After stop it
    // is null and nobody is told.
    if (ICmdCB* caller = std::exchange(m_caller, nullptr))
    {
        if (successful)
            caller->notifySuccessful();
        else
            caller->notifyFailed();
    }
}

void ICmd::stop()
{
    if (m_session != nullptr)
        m_session->removeRunningCommand(this);
    // Cleared before doStop, so that an end reported from there no longer reaches the caller.
    m_caller = nullptr;
    if (m_runner != nullptr)
        m_runner->cancelTimeout();
    doStop();
}

void ICmd::startTimeout(int32_t ms)
{
    TCSI_ASSERT(m_runner != nullptr && ms > 0);
    m_runner->postWaitForTimeout(ms);
}

bool ICmd::assignVariablesToAttributes()
{
    if (m_aliasList.empty())
        return true;
    CVariableToAttributeStreamer streamer(this);
    for (RcPtr<SERI::ISimpleAttribute>& binding : m_aliasList)
    {
        // The copy stops at the first failure; attributes served before it keep their new values.
        streamer.readSimpleAttribute(*binding);
        if (!streamer.isOk())
        {
            trace(streamer.getErrorText(), TCSI::eError);
            return false;
        }
    }
    return true;
}

TCSI::CTraceZone& ICmd::getTraceZone() const
{
    if (m_session != nullptr && m_session->getTraceZone() != nullptr)
        return *m_session->getTraceZone();
    return traceZone;
}

void ICmd::trace(const char* text, int level)
{
    if (m_session == nullptr)
        return;
    TCSI::CTraceZone& zone = getTraceZone();
    if (!zone.isEnabled(level))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    zone.getWriter(writer, level, TCSI::eDefault);
    writer->write(getName()).write(": ").write(text != nullptr ? text : "");
}

std::string ICmd::toText(bool complexAttributes)
{
    std::string text;
    SERI::CStringBufferWriter writer(&text);
    CTracer::CMsg2TraceStreamer streamer(&writer, complexAttributes);
    streamer.stream(static_cast<SERI::IComplexType&>(*this));
    // Flushed before the text is returned, as the writer may still hold characters back.
    writer.flush();
    return text;
}

// The runner.

ICmd::CAsyncRunner::CAsyncRunner(ICmd* command, OMThread* thread)
    : OMReactive(thread), m_command(command)
{
    TCSI_ASSERT(command != nullptr);
    // The command owns the runner and deletes it in its destructor, so the framework must not
    // delete it as well.
    setShouldDelete(false);
    OMState& running = root().leaf("running");
    OMState& checkTimeout = root().leaf("checkTimeout");
    m_running = &running;
    m_checkTimeout = &checkTimeout;
    running.on<evCMDIDoExecute>([this] { m_command->runExecution(); })
        .on<evCMDIWaitForTimeout>([this, &checkTimeout](evCMDIWaitForTimeout& event) {
            // A wait still in the queue when its command ended or was stopped is dropped here;
            // cancelTimeout could not take it back, because it acts only once checkTimeout is
            // active.
            if (!m_command->isExecuting())
                return;
            if (!armTimer(event.timeoutMs))
                return failWithoutTimer();
            // Entered only after the timer has started, so a failed start leaves the runner in
            // running, with nothing to cancel.
            transitionTo(checkTimeout);
        });
    checkTimeout.on<evCMDICancelTimeout>(running, [this] {
        m_remainingMs = 0;
        if (m_timeout != nullptr)
            m_timeout->stopTimer();
    });
}

ICmd::CAsyncRunner::~CAsyncRunner()
{
    delete m_timeout;
}

void ICmd::CAsyncRunner::post(OMEvent* event)
{
    // A script's step waits behind a full queue (each command has one at a time): a busy thread
    // slows a script, it does not end the machine.
    const bool accepted = sendKept(event);
    TCSI_ASSERT(accepted);
}

void ICmd::CAsyncRunner::postExecute()
{
    post(new evCMDIDoExecute());
}

void ICmd::CAsyncRunner::postWaitForTimeout(int32_t ms)
{
    post(new evCMDIWaitForTimeout(ms));
}

void ICmd::CAsyncRunner::cancelTimeout()
{
    if (m_checkTimeout->isActive())
        post(new evCMDICancelTimeout());
}

bool ICmd::CAsyncRunner::armTimer(int32_t ms)
{
    if (m_timeout == nullptr)
        m_timeout = new CTimeout(*this);
    // One message timer runs at most MAX_TICKS ticks: a longer timeout runs in pieces.
    const int64_t longest =
        static_cast<int64_t>(MSGI::CMsgTimer::MAX_TICKS) * MSGI::CMsgTimer::getTickUnit();
    const int64_t piece = std::min<int64_t>(ms, longest);
    // The rest is run off by onTimerExpired. If one timer can run at most L, a timeout of 2.5 L
    // leaves 1.5 L here, then 0.5 L, then 0, and only the third expiry counts as the timeout.
    m_remainingMs = ms - piece;
    return m_timeout->startOneShotTimer(static_cast<unsigned>(piece));
}

// A timeout that cannot be timed cannot be kept: the command fails rather than wait for ever.
void ICmd::CAsyncRunner::failWithoutTimer()
{
    m_remainingMs = 0;
    m_command->trace("no message timer free for the timeout", TCSI::eError);
    // Ends the command by the normal path. If a later piece failed to start, checkTimeout is still
    // active and end posts the cancel that leads back to running.
    m_command->notifyFailed();
}

void ICmd::CAsyncRunner::onTimerExpired()
{
    if (m_remainingMs > 0 && m_checkTimeout->isActive())
    {
        const int64_t longest =
            static_cast<int64_t>(MSGI::CMsgTimer::MAX_TICKS) * MSGI::CMsgTimer::getTickUnit();
        const int64_t piece = std::min(m_remainingMs, longest);
        m_remainingMs -= piece;
        if (!m_timeout->startOneShotTimer(static_cast<unsigned>(piece)))
            failWithoutTimer();
        return;
    }
    // The cancel is queued before onTimeout runs, so a startTimeout made in there posts its wait
    // behind it and the runner is back in running, the only state that handles a wait, when it
    // arrives.
    cancelTimeout();
    if (m_command->isExecuting())
        m_command->onTimeout();
}

void ICmd::CAsyncRunner::CTimeout::receive(const MSGI::CMsgTimer&)
{
    m_runner.onTimerExpired();
}

// Trace lines.

void ICmd::CTracer::traceLine(const char* label, int level)
{
    CCmdSession* session = m_command.getSession();
    if (session == nullptr)
        return;
    TCSI::CTraceZone& zone = m_command.getTraceZone();
    // Tested before the line is built, so a disabled level does not pay for turning the whole
    // command into text.
    if (!zone.isEnabled(level))
        return;
    // Three blanks for each running command: a count of 2 indents the label by 6.
    std::string line(static_cast<size_t>(session->getRunningCount()) * 3, ' ');
    line += label;
    line += m_command.toText(m_command.traceComplexAttributes());
    RcPtr<BTI::ITypedWriter> writer;
    zone.getWriter(writer, level, TCSI::eDefault);
    writer->write(line);
}

void ICmd::CTracer::traceExecuting()
{
    traceLine("executing:  ", TCSI::eInfo);
}

void ICmd::CTracer::traceSuccessful()
{
    traceLine("successful: ", TCSI::eInfo);
}

void ICmd::CTracer::traceFailed()
{
    traceLine("failed:     ", TCSI::eWarning);
}

ICmd::CTracer::CMsg2TraceStreamer::CMsg2TraceStreamer(BTI::ITypedWriter* writer,
                                                      bool complexAttributes)
    : m_context(this), m_complexAttributes(complexAttributes), m_writer(writer)
{
    TCSI_ASSERT(writer != nullptr);
}

void ICmd::CTracer::CMsg2TraceStreamer::indent()
{
    for (int i = 0; i < m_depth; ++i)
        writeChars("  ", 2);
}

void ICmd::CTracer::CMsg2TraceStreamer::writeComplexType(SERI::IComplexType& object)
{
    indent();
    const char* name = object.getName();
    writeChars(name, static_cast<int>(std::char_traits<char>::length(name)));
    ++m_depth;
    // The object calls back the write methods of this streamer for its attributes, one level
    // deeper. From depth 0, an object A with simple attributes x and y comes out as "A", then "
    // x=" and its value, then "  y=" and its value, all on one line.
    object.write(*this);
    --m_depth;
    indent();
}

void ICmd::CTracer::CMsg2TraceStreamer::writeSimpleAttribute(SERI::ISimpleAttribute& attribute)
{
    indent();
    const char* name = attribute.getName();
    writeChars(name, static_cast<int>(std::char_traits<char>::length(name)));
    writeChars("=", 1);
    attribute.write(*this);
}

void ICmd::CTracer::CMsg2TraceStreamer::writeComplexAttribute(SERI::CComplexAttribute& attribute)
{
    indent();
    SERI::IComplexType* held = attribute.getObject();
    // The blanks of indent are already out by now, so an empty or hidden nested object still
    // leaves a gap in the line.
    if (held == nullptr || !m_complexAttributes)
        return;
    const char* name = attribute.getName();
    writeChars(name, static_cast<int>(std::char_traits<char>::length(name)));
    writeChars(": ", 2);
    const char* type = held->getName();
    writeChars(type, static_cast<int>(std::char_traits<char>::length(type)));
    // The depth is not raised here, so the attributes of the nested object get the same blanks as
    // those of its holder.
    held->write(*this);
}

// Collections leave no mark in a trace line, not even their name.
void ICmd::CTracer::CMsg2TraceStreamer::writeCollection(SERI::ICollectionAttribute&) {}

void ICmd::CTracer::CMsg2TraceStreamer::writeChars(const char* data, int length)
{
    // Once the writer has failed, the rest of the text is dropped silently.
    if (m_writer->isOk())
        m_writer->writeChars(data, length);
}

} // namespace CMDI
