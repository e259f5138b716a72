// Script command: moves the fabric feed X to the step position that the last state converts Mm
// to (CMsgFFXMoveToPositionSteps, Behavior 0) and waits, without time limit, until a state
// reports it; a target already reported succeeds at once without a message. Without a state,
// or with one that maps nothing, the command fails. Runs on the session's thread.
#pragma once

#include "actuators/FFXI/CMsgFFXMoveToPositionSteps.h"
#include "actuators/FFXI/CMsgFFXWorkFeedStateChanged.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMoveAndWait.h"

namespace FFXI
{

class CCmdFFXSetWorkFeedMm
    : public CMDI::TCmdMoveAndWait<CMsgFFXWorkFeedStateChanged,
                                   &CMsgFFXWorkFeedStateChanged::getWorkFeedSteps>
{
    CMDI_COMMAND(CCmdFFXSetWorkFeedMm)

public:
    CCmdFFXSetWorkFeedMm() = default;
    explicit CCmdFFXSetWorkFeedMm(float mm) : m_mm(mm) {}

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;
    void sendMove() override;

private:
    float m_mm = 0.0f;
    CMsgFFXMoveToPositionSteps::CMsgFFXMoveToPositionStepsSender m_sender;
};

} // namespace FFXI
