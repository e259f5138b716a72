// A command script run on the stepper's behalf (a calibration, a reference run). An equal
// script with the same trigger and executor merges into a waiting one, so it runs once.
#pragma once

#include "io/UHD/IStepperCmd.h"

#include <string>

namespace UHD
{

class CStepperCmdScript : public IStepperCmd
{
public:
    // path: a script file or an archive member ("archive.zip|member.xml").
    CStepperCmdScript(IStepperCmdTrigger* trigger, IStepperCmdExecutor* executor, std::string path,
                      const int32_t* currentPosition);

    bool mergeWith(IStepperCmd* other) override;
    int32_t getTargetPosition() override;
    int32_t getMotionDuration() override { return 0; }
    int32_t getDistance() override { return 0; }
    IOPI::IStepperRampStrategyPtr getRampStrategy() override { return {}; }

    const std::string& getScriptPath() const { return m_path; }

private:
    std::string m_path;
    const int32_t* m_currentPosition;
};

} // namespace UHD
