// Script command: moves the needle position to Mm millimetres (CMsgNPXMoveToPositionMm with
// Behavior; the handler converts them again) and waits until the state reports show the step
// target that the last state report converts them to. Without a state report the command
// fails. Runs on the session's thread.
#pragma once

#include "actuators/NPXI/CMsgNPXMoveToPositionMm.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMoveAndWait.h"

#include <cstdint>

namespace NPXI
{

class CCmdNPXMoveToPositionMm : public CMDI::TCmdMoveAndWait<CMsgNPXStateChanged>
{
    CMDI_COMMAND(CCmdNPXMoveToPositionMm)

public:
    CCmdNPXMoveToPositionMm() = default;
    CCmdNPXMoveToPositionMm(float mm, int32_t behavior) : m_mm(mm), m_behavior(behavior) {}

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;
    void sendMove() override;

private:
    float m_mm = 0.0f;
    int32_t m_behavior = 0;
    CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmSender m_sender;
};

} // namespace NPXI
