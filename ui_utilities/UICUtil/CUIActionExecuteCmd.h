// A button that runs a command script: the name of a script file (a command whose only ".xml" is
// its end; a name without a folder is on "V:") or the script's XML text itself. Each execution
// starts an executer of its own on the statechart thread of the caller, which ends itself after
// the run; a script that cannot be loaded is ended at once. Window thread.
#pragma once

#include "ui_utilities/UICI/IUIAction.h"

#include <string>

namespace UICUtil
{

class CUIActionExecuteCmd : public UICI::IUIAction
{
public:
    // A null command is a broken invariant: screens make these actions from literals.
    explicit CUIActionExecuteCmd(const char* command);

    void doExecute(int argument) override;

    // The script file's name or the script's text, as made.
    const std::string& getCommand() const { return m_command; }

    // True when the command names a script file rather than holding the script: ".xml" occurs in
    // it and its first occurrence ends it (the test is case-sensitive).
    static bool isScriptFile(const std::string& command);

private:
    std::string m_command;
};

} // namespace UICUtil
