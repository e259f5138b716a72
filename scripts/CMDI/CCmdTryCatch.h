// An error handler: runs "CommandTry"; when it fails, runs "CommandCatch" and takes its
// outcome. Without a catch command a failed try is forgiven.
#pragma once

#include "scripts/CMDI/ACmdContainer.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>

namespace CMDI
{

class CCmdTryCatch : public ACmdContainer
{
    CMDI_COMMAND(CCmdTryCatch)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    bool traceComplexAttributes() override { return false; }
    void childFailed() override;
    void childSucceeded() override;

protected:
    void doExecute() override;
    void getChildren(std::vector<ICmd*>& out) override;

private:
    std::unique_ptr<ICmd> m_commandTry;
    std::unique_ptr<ICmd> m_commandCatch;
    ICmd* m_current = nullptr;
};

} // namespace CMDI
