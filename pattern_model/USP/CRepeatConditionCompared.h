// Compares a measured value (a control link: a recorded length, a millimetre counter) with a
// target, within 0.01: done once the source has reached the target in the direction given.
#pragma once

#include "pattern_model/USP/IRepeatCondition.h"

namespace USP
{

class CRepeatConditionCompared : public IRepeatCondition
{
public:
    static constexpr double TOLERANCE = 0.01;

    CRepeatConditionCompared(const IOperandPtr& source, const IOperandPtr& target,
                             const IOperandPtr& direction, const char* label);

    // With d = target - source: direction >= 0 done when d <= 0.01, else when d >= -0.01.
    bool isDone() override;
    // The same for source + amount, with the sign of the amount deciding the direction.
    bool isPending(const double& amount) override;
    void restart() override {}
    void trace() override {}
    bool update() override { return false; }

    void setSource(const IOperandPtr& source) { setControlLinkField(m_source, source); }
    void setDirection(const IOperandPtr& direction) { setOperandField(m_direction, direction); }
    void setTarget(const IOperandPtr& target) { setOperandField(m_target, target); }

private:
    bool values(double& source, double& direction, double& target) const;
    static bool reached(double distance, double direction);

    IOperandPtr m_source;
    IOperandPtr m_direction;
    IOperandPtr m_target;
};

} // namespace USP
