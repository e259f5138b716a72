// The thread tension handler's state report: the stepper position after a finished stepper
// command (PositionSteps, null in the report after the configuration was read), the configured
// device range and the tension state code (-1 the tension follows TAV_THREAD_TENSION, 0 no
// tension, 10 full tension).
//
// The class keeps its last delivered report (getLastMessage): a report becomes the last one when
// it is delivered, under the channel's mutex, on the handler's thread; any thread reads it under
// the same mutex and holds its own reference.
#pragma once

#include "parameters/PARI/CNullableValue.h"
#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace TTAI
{

class CMsgTTAStepperStateChanged : public MSGI::TMessage<CMsgTTAStepperStateChanged, true>
{
    MSGI_MESSAGE(CMsgTTAStepperStateChanged, 8)

public:
    CMsgTTAStepperStateChanged() = default;
    CMsgTTAStepperStateChanged(const PARI::CNullableValue<int32_t>& positionSteps, int32_t minSteps,
                               int32_t maxSteps, int32_t tensionState)
        : m_positionSteps(positionSteps), m_minSteps(minSteps), m_maxSteps(maxSteps),
          m_tensionState(tensionState)
    {
    }

    PARI::CNullableValue<int32_t> getPositionSteps() const { return m_positionSteps; }
    int32_t getMinSteps() const { return m_minSteps; }
    int32_t getMaxSteps() const { return m_maxSteps; }
    int32_t getTensionState() const { return m_tensionState; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "PositionSteps", m_positionSteps);
        SERI::declare(context, "MinSteps", m_minSteps);
        SERI::declare(context, "MaxSteps", m_maxSteps);
        SERI::declare(context, "TensionState", m_tensionState);
    }

private:
    PARI::CNullableValue<int32_t> m_positionSteps;
    int32_t m_minSteps = 0;
    int32_t m_maxSteps = 0;
    int32_t m_tensionState = -1;
};

} // namespace TTAI
