// The console stepper's state report: the stepper position after a finished stepper command
// (PositionSteps, null in the report after the configuration was read) and the configured range.
//
// The class keeps its last delivered report (getLastMessage): a report becomes the last one when
// it is delivered, under the channel's mutex, on the handler's thread; any thread reads it under
// the same mutex and holds its own reference.
#pragma once

#include "parameters/PARI/CNullableValue.h"
#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace CNSI
{

class CMsgCNSStateChanged : public MSGI::TMessage<CMsgCNSStateChanged, true>
{
    MSGI_MESSAGE(CMsgCNSStateChanged, 8)

public:
    CMsgCNSStateChanged() = default;
    CMsgCNSStateChanged(const PARI::CNullableValue<int32_t>& positionSteps, int32_t minSteps,
                        int32_t maxSteps)
        : m_positionSteps(positionSteps), m_minSteps(minSteps), m_maxSteps(maxSteps)
    {
    }

    PARI::CNullableValue<int32_t> getPositionSteps() const { return m_positionSteps; }
    int32_t getMinSteps() const { return m_minSteps; }
    int32_t getMaxSteps() const { return m_maxSteps; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "PositionSteps", m_positionSteps);
        SERI::declare(context, "MinSteps", m_minSteps);
        SERI::declare(context, "MaxSteps", m_maxSteps);
    }

private:
    PARI::CNullableValue<int32_t> m_positionSteps;
    int32_t m_minSteps = 0;
    int32_t m_maxSteps = 0;
};

} // namespace CNSI
