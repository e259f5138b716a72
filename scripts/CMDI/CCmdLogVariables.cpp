#include "scripts/CMDI/CCmdLogVariables.h"

#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/CCmdTraceVariable.h"
#include "scripts/CMDI/CCmdTraceVariables.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "serialisation/TCSI/getLogToFileWriter.h"

#include <cstdio>
#include <typeinfo>

namespace CMDI
{

void CCmdLogVariables::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "FileName", m_fileName);
    SERI::declare(context, "Variables", m_variables);
    SERI::declareOptional(context, "NewLine", m_newLine, true);
}

CCmdLogVariables::CLogContext* CCmdLogVariables::getLogContext()
{
    CCmdSession* session = getSession();
    if (session == nullptr)
        return nullptr;
    auto* context = static_cast<CLogContext*>(session->findContext(typeid(CLogContext)));
    if (context == nullptr)
    {
        context = new CLogContext();
        session->addContext(context);
    }
    return context;
}

void CCmdLogVariables::doExecute()
{
    const std::vector<std::string> names = CCmdTraceVariables::splitNames(m_variables);
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    CLogContext* line = getLogContext();
    if (variables == nullptr || line == nullptr)
    {
        trace("error context", TCSI::eError);
        notifyFailed();
        return;
    }
    // Formatting is skipped altogether while nobody writes the log.
    if (TCSI::isLogToFileEnabled())
    {
        for (const std::string& name : names)
        {
            double value = 0.0;
            int32_t whole = 0;
            if (!variables->getVariable(name, value))
                line->write(name);
            else if (CCmdTraceVariable::isWholeNumber(value, whole))
                line->write(whole);
            else
                line->write(value);
        }
        if (m_newLine)
            line->writeLine(m_fileName);
    }
    notifySuccessful();
}

// The line.

void CCmdLogVariables::CLogContext::writeLine(const std::string& fileName)
{
    m_lineWriter.flush();
    {
        RcPtr<BTI::ITypedWriter> writer;
        TCSI::getLogToFileWriter(writer, fileName.c_str());
        // Released at the end of the block, which hands the text on.
        if (!writer.isNull())
            writer->write(m_line.c_str());
    }
    m_line.clear();
}

std::string CCmdLogVariables::CLogContext::getLine()
{
    m_lineWriter.flush();
    return m_line;
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::write(int32_t value)
{
    appendText(std::to_string(value) + m_separator);
    return *this;
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::write(double value)
{
    // "%.2f" of the largest double takes 313 characters.
    char number[330];
    std::snprintf(number, sizeof number, "%.2f", value);
    appendText(number + m_separator);
    return *this;
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::write(const std::string& value)
{
    return appendValue(value);
}

BTI::ITypedWriter& CCmdLogVariables::CLogContext::write(const char* text)
{
    return appendValue(std::string(text != nullptr ? text : ""));
}

int CCmdLogVariables::CLogContext::getCurrentPos()
{
    TCSI_FAIL("a log line has no position");
    return 0;
}

void CCmdLogVariables::CLogContext::setCurrentPos(int)
{
    TCSI_FAIL("a log line has no position");
}

void CCmdLogVariables::CLogContext::writeBytes(const void*, int)
{
    TCSI_FAIL("a log line takes values, not raw bytes");
}

void CCmdLogVariables::CLogContext::writeChars(const char*, int)
{
    TCSI_FAIL("a log line takes values, not raw characters");
}

} // namespace CMDI
