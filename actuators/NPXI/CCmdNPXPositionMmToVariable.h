// Script command: writes the needle position of the last state report, in millimetres, into
// the session variable named Variable (making the session's variables when it has none). An
// empty name, or no position known, fails the command. Runs on the session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <string>

namespace NPXI
{

class CCmdNPXPositionMmToVariable : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdNPXPositionMmToVariable)

public:
    CCmdNPXPositionMmToVariable() = default;
    explicit CCmdNPXPositionMmToVariable(const std::string& variable) : m_variable(variable) {}

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_variable;
};

} // namespace NPXI
