// Script command: moves the needle position to the millimetres held by the session variable
// named Variable and waits until the state reports show the target. The millimetres are
// converted with the last state report and sent as a step target (CMsgNPXMoveToPositionSteps
// with Behavior). A missing variable, or one whose value is no finite float, fails the command;
// so does a conversion without a state report. Runs on the session's thread.
#pragma once

#include "actuators/NPXI/CMsgNPXMoveToPositionSteps.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMoveAndWait.h"

#include <cstdint>
#include <string>

namespace NPXI
{

class CCmdNPXMoveToVariableMm : public CMDI::TCmdMoveAndWait<CMsgNPXStateChanged>
{
    CMDI_COMMAND(CCmdNPXMoveToVariableMm)

public:
    CCmdNPXMoveToVariableMm() = default;
    CCmdNPXMoveToVariableMm(const std::string& variable, int32_t behavior)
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
