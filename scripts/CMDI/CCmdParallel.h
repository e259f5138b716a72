// Two branches side by side on the session's thread: both are started before either can end
// (a start only posts an event), and the parallel ends when both have ended, successfully only
// when both succeeded. A failed branch does not stop the other.
#pragma once

#include "scripts/CMDI/ACmdContainer.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>

namespace CMDI
{

class CCmdParallel : public ACmdContainer
{
    CMDI_COMMAND(CCmdParallel)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    void childFailed() override;
    void childSucceeded() override;

protected:
    void doExecute() override;
    void getChildren(std::vector<ICmd*>& out) override;

private:
    void branchEnded();

    std::unique_ptr<ICmd> m_command1;
    std::unique_ptr<ICmd> m_command2;
    int m_branchesRunning = 0;
    bool m_allSucceeded = true;
};

} // namespace CMDI
