// A loop: runs its child "RepeatCount" times (0 or less: until stopped) and takes the outcome
// of the last run, or ends at the first failure when "AbortOnFailure" is set. The child is
// started again from the repeat's callback, without a new prepare.
#pragma once

#include "scripts/CMDI/ACmdContainer.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>

namespace CMDI
{

class CCmdRepeat : public ACmdContainer
{
    CMDI_COMMAND(CCmdRepeat)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    bool traceComplexAttributes() override { return false; }
    void childFailed() override;
    void childSucceeded() override;

protected:
    void doExecute() override;
    void getChildren(std::vector<ICmd*>& out) override;

private:
    int32_t m_repeatCount = 0;
    bool m_abortOnFailure = false;
    std::unique_ptr<ICmd> m_commandRepeat;
    int32_t m_executionsLeft = 0;
};

} // namespace CMDI
