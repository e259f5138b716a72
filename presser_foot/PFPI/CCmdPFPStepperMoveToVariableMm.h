// Script command: moves the presser foot to the height PositionMm names, the value of the
// session variable of that name or else the number the text starts with ("12.5abc" is 12.5),
// and succeeds on the next state message with a position. A text that gives no finite height
// fails the command with "Position-Variable: <text> not defined!".
#pragma once

#include "presser_foot/PFPI/ACmdPFPStepperMoveMm.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <string>

namespace PFPI
{

class CCmdPFPStepperMoveToVariableMm : public ACmdPFPStepperMoveMm
{
    CMDI_COMMAND(CCmdPFPStepperMoveToVariableMm)

public:
    CCmdPFPStepperMoveToVariableMm() = default;
    explicit CCmdPFPStepperMoveToVariableMm(const std::string& positionMm)
        : m_positionMm(positionMm)
    {
    }

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_positionMm;
};

} // namespace PFPI
