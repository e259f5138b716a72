// Script command: moves the presser foot to PositionMm millimetres and succeeds on the next
// state message with a position. A height that is not finite fails the command with a trace.
#pragma once

#include "presser_foot/PFPI/ACmdPFPStepperMoveMm.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace PFPI
{

class CCmdPFPStepperMoveToPositionMm : public ACmdPFPStepperMoveMm
{
    CMDI_COMMAND(CCmdPFPStepperMoveToPositionMm)

public:
    CCmdPFPStepperMoveToPositionMm() = default;
    explicit CCmdPFPStepperMoveToPositionMm(double positionMm) : m_positionMm(positionMm) {}

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    double m_positionMm = 0.0;
};

} // namespace PFPI
