// Traces a fixed text at a named level ("Info", "Warning", "Error"; any other name is Info) and
// reports it as the script's output. With "Log" 1 the line goes into the machine's log at its
// level whatever the level of the script's zone, which keeps only errors: a script's verdict
// that passed is worth a line on the log page as a failed one is, its other lines are not.
// Runs on the session's thread.
#pragma once

#include "scripts/CMDI/CMsgCMDOutput.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>

namespace CMDI
{

class CCmdTrace : public ICmd
{
    CMDI_COMMAND(CCmdTrace)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

    // The trace level of a level name, matched exactly: "Info" 4, "Warning" 3, "Error" 2,
    // anything else (the empty name, "warning") 4.
    static int levelFromName(const std::string& name);

protected:
    // The sender is made on the session's thread, where it sends.
    void onInitialize() override;
    void doExecute() override;

private:
    std::unique_ptr<CMsgCMDOutput::CMsgCMDOutputSender> m_outputSender;
    std::string m_level;
    std::string m_text;
    bool m_log = false;
};

} // namespace CMDI
