// The presser foot stepper's state, sent by the pressure statechart: PositionSteps is the
// position reached (null while a move runs), NextPositionSteps the target of a running move
// (null when none), MinSteps and MaxSteps the device range.
//
// The class keeps its last delivered message (getLastMessage): it becomes the last one when it
// is delivered, under the channel's mutex; any thread reads it under the same mutex and holds
// its own reference.
#pragma once

#include "parameters/PARI/CNullableValue.h"
#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace PFPI
{

class CMsgPFPStepperStateChanged : public MSGI::TMessage<CMsgPFPStepperStateChanged, true>
{
    MSGI_MESSAGE(CMsgPFPStepperStateChanged, 8)

public:
    CMsgPFPStepperStateChanged() = default;
    CMsgPFPStepperStateChanged(const PARI::CNullableValue<int32_t>& positionSteps,
                               const PARI::CNullableValue<int32_t>& nextPositionSteps,
                               int32_t minSteps, int32_t maxSteps)
        : m_positionSteps(positionSteps), m_nextPositionSteps(nextPositionSteps),
          m_minSteps(minSteps), m_maxSteps(maxSteps)
    {
    }

    PARI::CNullableValue<int32_t> getPositionSteps() const { return m_positionSteps; }
    PARI::CNullableValue<int32_t> getNextPositionSteps() const { return m_nextPositionSteps; }
    int32_t getMinSteps() const { return m_minSteps; }
    int32_t getMaxSteps() const { return m_maxSteps; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "PositionSteps", m_positionSteps);
        SERI::declare(context, "NextPositionSteps", m_nextPositionSteps);
        SERI::declare(context, "MinSteps", m_minSteps);
        SERI::declare(context, "MaxSteps", m_maxSteps);
    }

private:
    PARI::CNullableValue<int32_t> m_positionSteps;
    PARI::CNullableValue<int32_t> m_nextPositionSteps;
    int32_t m_minSteps = 0;
    int32_t m_maxSteps = 0;
};

} // namespace PFPI
