/*
 * Writes a fixed text as one trace line, then sends the same text with the session's id as script
 * output. The log flag selects only how the trace line is written; sending and success follow on
 * both paths.
 */
#include "scripts/CMDI/CCmdTrace.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/CTraceZone.h"

namespace CMDI
{

void CCmdTrace::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Level", m_level);
    SERI::declare(context, "Text", m_text);
    SERI::declareOptional(context, "Log", m_log, false);
}

int CCmdTrace::levelFromName(const std::string& name)
{
    if (name == "Warning")
        return TCSI::eWarning;
    if (name == "Error")
        return TCSI::eError;
    return TCSI::eInfo;
}

void CCmdTrace::onInitialize()
{
    // A sender from an earlier initialisation is kept. doExecute uses it without a test, so
    // initialisation must come first.
    if (!m_outputSender)
        m_outputSender = std::make_unique<CMsgCMDOutput::CMsgCMDOutputSender>();
}

void CCmdTrace::doExecute()
{
    const int level = levelFromName(m_level);
    if (m_log)
    {
        // The zone's own record, so the line reads as its failed twin does.
        RcPtr<BTI::ITypedWriter> writer;
        getTraceZone().getWriter(writer, level, TCSI::eDefault);
        writer->write(getName()).write(": ").write(m_text);
    }
    else
        trace(m_text, level);
    m_outputSender->send(getSession()->getId(), m_text);
    notifySuccessful();
}

} // namespace CMDI
