// Traces the values of a list of session variables, each with four decimals and a blank (a
// variable that is not set shows its name instead), and reports the text as the script's
// output. Runs on the session's thread.
#pragma once

#include "scripts/CMDI/CMsgCMDOutput.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>
#include <vector>

namespace CMDI
{

class CCmdTraceVariables : public ICmd
{
    CMDI_COMMAND(CCmdTraceVariables)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

    // The names in a blank-separated list (tabs do not separate): leading, trailing and
    // repeated blanks give no names, blanks only give none, and the empty text gives one empty
    // name.
    static std::vector<std::string> splitNames(const std::string& text);

protected:
    // The sender is made on the session's thread, where it sends.
    void onInitialize() override;
    void doExecute() override;

private:
    std::unique_ptr<CMsgCMDOutput::CMsgCMDOutputSender> m_outputSender;
    std::string m_level;
    // Kept with the script; nothing uses it.
    std::string m_fileName;
    std::string m_variables;
};

} // namespace CMDI
