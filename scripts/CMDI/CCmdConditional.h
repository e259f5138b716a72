// A two-way branch: runs "CommandCheck", then "CommandSuccessful" or "CommandFailed" by the
// check's outcome. Its outcome is the branch's, or success when there was no branch to run: a
// failed check is no error of the conditional.
#pragma once

#include "scripts/CMDI/ACmdContainer.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>

namespace CMDI
{

class CCmdConditional : public ACmdContainer
{
    CMDI_COMMAND(CCmdConditional)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    bool traceComplexAttributes() override { return false; }
    void childFailed() override;
    void childSucceeded() override;

protected:
    void doExecute() override;
    void getChildren(std::vector<ICmd*>& out) override;

private:
    std::unique_ptr<ICmd> m_commandCheck;
    std::unique_ptr<ICmd> m_commandSuccessful;
    std::unique_ptr<ICmd> m_commandFailed;
    ICmd* m_current = nullptr;
};

} // namespace CMDI
