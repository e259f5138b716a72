// A fixed list of step durations, played whole whatever number of steps was asked for. The sum
// of the durations is computed once, when the strategy has been read or at first use.
#pragma once

#include "io/IOPI/IStepperRampStrategy.h"

#include <vector>

namespace IOPI
{

class CStepperRampStrategySimpleRamp : public IStepperRampStrategy
{
public:
    static constexpr const char* className = "CStepperRampStrategySimpleRamp";

    const char* getName() const override { return className; }
    void read(SERI::IInputStreamer& streamer) override;
    void serializeAttributes(SERI::ISerContext& context) override;
    void calculate(int32_t& steps, int32_t& time, IStepperRampCB* callback) override;
    int32_t getStepCount() override { return static_cast<int32_t>(m_ramp.size()); }

    void setRamp(std::vector<uint16_t> ramp);
    const std::vector<uint16_t>& getRamp() const { return m_ramp; }

protected:
    // The dry run of both directions.
    void calculateDry(int32_t& steps, int32_t& time);

    std::vector<uint16_t> m_ramp;

private:
    int32_t getSum();
    int32_t m_sum = -1; // -1: not computed
};

} // namespace IOPI
