// Loads a strategy file below drive "V:" and gives the strategy named StrategyName to a
// stepper. Only a relative name inside "V:" is taken (no drive, no root, no ".." part).
#pragma once

#include "io/IOPI/ACmdIOP.h"

namespace IOPI
{

class IStepper;

class CCmdIOPStepperSetMotionStrategy : public ACmdIOP
{
    CMDI_COMMAND(CCmdIOPStepperSetMotionStrategy)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

    // Whether the name stays below the folder it is joined to.
    static bool isRelativeBelowDrive(const std::string& fileName);

protected:
    void doPrepare() override;
    void doExecute() override;

private:
    std::string m_stepperName;
    std::string m_fileName;
    std::string m_strategyName;
    IStepper* m_stepper = nullptr;
};

} // namespace IOPI
