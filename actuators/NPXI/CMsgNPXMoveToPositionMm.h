// Moves the needle position to a position in millimetres; Behavior as in
// CMsgNPXMoveToPositionSteps. The sewing controller's needle-position axis sends one per stitch
// (Behavior 0), hence the larger pool; it counts the axis present while this class has a
// receiver.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace NPXI
{

class CMsgNPXMoveToPositionMm : public MSGI::TMessage<CMsgNPXMoveToPositionMm>
{
    MSGI_MESSAGE(CMsgNPXMoveToPositionMm, 32)

public:
    CMsgNPXMoveToPositionMm() = default;
    CMsgNPXMoveToPositionMm(float mm, int32_t behavior) : m_mm(mm), m_behavior(behavior) {}

    float getMm() const { return m_mm; }
    int32_t getBehavior() const { return m_behavior; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Mm", m_mm);
        SERI::declare(context, "Behavior", m_behavior);
    }

private:
    float m_mm = 0.0f;
    int32_t m_behavior = 0;
};

} // namespace NPXI
