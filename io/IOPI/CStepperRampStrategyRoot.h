// The root of a strategy tree: the strategies of one stepper, each under its StrategyName. A
// handler's configuration holds it under "StepperRampStrategies"; the script command that sets
// a stepper's motion strategy loads one from a file on drive "V:".
#pragma once

#include "io/IOPI/CStepperRampStrategyWithChildren.h"

namespace IOPI
{

class CStepperRampStrategyRoot : public CStepperRampStrategyWithChildren
{
public:
    static constexpr const char* className = "CStepperRampStrategyRoot";

    const char* getName() const override { return className; }

    // Drops the children, reads the file (format from its name) below "V:" and answers whether
    // the whole tree was read and accepted.
    bool loadFromFile(const std::string& path);
};

} // namespace IOPI
