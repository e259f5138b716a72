// Script command: moves the needle position to the steps held by the session variable named
// Variable (cut toward zero: 2.9 gives 2, -2.9 gives -2) and waits until the state reports show
// the target. A missing variable, or one that is not finite or leaves 32 bits, fails the
// command. Runs on the session's thread.
#pragma once

#include "actuators/NPXI/CMsgNPXMoveToPositionSteps.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMoveAndWait.h"

#include <cstdint>
#include <string>

namespace NPXI
{

class CCmdNPXMoveToVariableSteps : public CMDI::TCmdMoveAndWait<CMsgNPXStateChanged>
{
    CMDI_COMMAND(CCmdNPXMoveToVariableSteps)

public:
    CCmdNPXMoveToVariableSteps() = default;
    CCmdNPXMoveToVariableSteps(const std::string& variable, int32_t behavior)
        : m_variable(variable), m_behavior(behavior)
    {
    }

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;
    void sendMove() override;

private:
    std::string m_variable;
    int32_t m_behavior = 0;
    CMsgNPXMoveToPositionSteps::CMsgNPXMoveToPositionStepsSender m_sender;
};

} // namespace NPXI
