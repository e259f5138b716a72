// Script command: takes the oldest step position the session's pushes saved and sends the
// fabric feed there (CMsgFFYMoveToPositionSteps with Behavior), succeeding at once without
// waiting for the move; when the last state report shows the feed there already, nothing is
// sent. Without a saved position the command fails. Runs on the session's thread.
#pragma once

#include "actuators/FFYI/CMsgFFYMoveToPositionSteps.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace FFYI
{

class CCmdFFYPopPosition : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdFFYPopPosition)

public:
    CCmdFFYPopPosition() = default;
    explicit CCmdFFYPopPosition(int32_t behavior) : m_behavior(behavior) {}

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    int32_t m_behavior = 0;
    CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsSender m_sender;
};

} // namespace FFYI
