// Moves the presser foot to a height in millimetres; sent by the millimetre script commands,
// taken by the pressure statechart.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace PFPI
{

class CMsgPFPStepperMoveToPositionMm : public MSGI::TMessage<CMsgPFPStepperMoveToPositionMm>
{
    MSGI_MESSAGE(CMsgPFPStepperMoveToPositionMm, 8)

public:
    CMsgPFPStepperMoveToPositionMm() = default;
    explicit CMsgPFPStepperMoveToPositionMm(double positionMm) : m_positionMm(positionMm) {}

    double getPositionMm() const { return m_positionMm; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "PositionMm", m_positionMm);
    }

private:
    double m_positionMm = 0.0;
};

} // namespace PFPI
