/*
 * Splits the attribute into names, looks each one up in the session's variables and joins the
 * results into a single line for the trace and the script's output. Only a session without any
 * variable context fails the command; a single unknown name does not.
 */
#include "scripts/CMDI/CCmdTraceVariables.h"

#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/CCmdTrace.h"
#include "serialisation/SERI/Declare.h"

#include <cstdio>

namespace CMDI
{

void CCmdTraceVariables::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Level", m_level);
    SERI::declare(context, "FileName", m_fileName);
    SERI::declare(context, "Variables", m_variables);
}

std::vector<std::string> CCmdTraceVariables::splitNames(const std::string& text)
{
    std::vector<std::string> names;
    size_t position = 0;
    for (;;)
    {
        const size_t blank = text.find(' ', position);
        // Equal only when the text starts with a blank, since later rounds start on a non-blank.
        // For the empty text blank is npos, which differs from 0, so one empty name is added.
        if (blank != position)
            names.push_back(text.substr(position, blank == std::string::npos ? std::string::npos
                                                                             : blank - position));
        if (blank == std::string::npos)
            break;
        // Jumps over a run of blanks: in "a  b" the first blank is at 1 and the next name starts
        // at 3. With npos only blanks were left, and the list ends without another name.
        position = text.find_first_not_of(' ', blank + 1);
        if (position == std::string::npos)
            break;
    }
    return names;
}

void CCmdTraceVariables::onInitialize()
{
    if (!m_outputSender)
        m_outputSender = std::make_unique<CMsgCMDOutput::CMsgCMDOutputSender>();
}

void CCmdTraceVariables::doExecute()
{
    const std::vector<std::string> names = splitNames(m_variables);
    CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    if (variables == nullptr)
    {
        trace("error context", TCSI::eError);
        notifyFailed();
        return;
    }
    std::string text;
    for (const std::string& name : names)
    {
        double value = 0.0;
        // With a = 1.5 set and b not set, the list "a b" gives "1.5000 b ", the last blank
        // included.
        if (variables->getVariable(name, value))
        {
            // "%.4f" of the largest double takes 315 characters.
            char number[330];
            std::snprintf(number, sizeof number, "%.4f ", value);
            text += number;
        }
        else
            text += name + " ";
    }
    trace(text, CCmdTrace::levelFromName(m_level));
    m_outputSender->send(getSession()->getId(), text);
    notifySuccessful();
}

} // namespace CMDI
