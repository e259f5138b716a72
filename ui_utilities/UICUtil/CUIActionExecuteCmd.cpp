#include "ui_utilities/UICUtil/CUIActionExecuteCmd.h"

#include "scripts/CMDI/CCmdExecuter.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace UICUtil
{

namespace
{
std::string checkedCommand(const char* command)
{
    TCSI_ASSERT(command != nullptr);
    return command;
}
} // namespace

CUIActionExecuteCmd::CUIActionExecuteCmd(const char* command) : m_command(checkedCommand(command))
{
}

bool CUIActionExecuteCmd::isScriptFile(const std::string& command)
{
    const std::string::size_type found = command.find(".xml");
    return found != std::string::npos && found + 4 == command.size();
}

void CUIActionExecuteCmd::doExecute(int)
{
    // The executer deletes itself when its run has ended or it was terminated.
    auto* executer = new CMDI::CCmdExecuter();
    const bool loaded = isScriptFile(m_command) ? executer->load(m_command.c_str())
                                                : executer->loadFromString(m_command);
    if (loaded)
        executer->execute(nullptr, true);
    else
        executer->terminate();
}

} // namespace UICUtil
