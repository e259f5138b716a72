// The needle position handler's state report: the stepper position after a finished stepper
// command (PositionSteps, null in the first report after the configuration was read) and the
// mapping between millimetres and steps (the two range ends and the mapping origins, logical
// and device), so that any component converts without knowing the handler's configuration.
//
// The class keeps its last delivered report (getLastMessage): a report becomes the last one
// when it is delivered, under the channel's mutex, on the handler's thread; any thread reads
// it under the same mutex and holds its own reference. The static conversions use the last
// report, each its own copy.
//
// The conversions are those of the report's mapping (UHD::SStepMapping): single precision, not
// limited to the range, null for a report that maps nothing or a value beyond 32 bits.
#pragma once

#include "io/UHD/SStepMapping.h"
#include "parameters/PARI/CNullableValue.h"
#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace NPXI
{

class CMsgNPXStateChanged : public MSGI::TMessage<CMsgNPXStateChanged, true>
{
    MSGI_MESSAGE(CMsgNPXStateChanged, 8)

public:
    CMsgNPXStateChanged() = default;
    CMsgNPXStateChanged(const PARI::CNullableValue<int32_t>& positionSteps, int32_t minSteps,
                        int32_t maxSteps, float minMm, float maxMm, int32_t mappingStepOrg,
                        float mappingMmOrg)
        : m_positionSteps(positionSteps), m_minSteps(minSteps), m_maxSteps(maxSteps),
          m_minMm(minMm), m_maxMm(maxMm), m_mappingStepOrg(mappingStepOrg),
          m_mappingMmOrg(mappingMmOrg)
    {
    }

    PARI::CNullableValue<int32_t> getPositionSteps() const { return m_positionSteps; }
    int32_t getMinSteps() const { return m_minSteps; }
    int32_t getMaxSteps() const { return m_maxSteps; }
    float getMinMm() const { return m_minMm; }
    float getMaxMm() const { return m_maxMm; }
    int32_t getMappingStepOrg() const { return m_mappingStepOrg; }
    float getMappingMmOrg() const { return m_mappingMmOrg; }

    UHD::SStepMapping getMapping() const
    {
        return {m_minSteps, m_maxSteps, m_minMm, m_maxMm, m_mappingStepOrg, m_mappingMmOrg};
    }
    // The conversions with this report's mapping.
    PARI::CNullableValue<int32_t> toSteps(float mm) const;
    PARI::CNullableValue<float> toMm(int32_t steps) const;

    // The conversions with the last delivered report; null before the first one.
    static PARI::CNullableValue<int32_t> convertMmToSteps(float mm);
    static PARI::CNullableValue<float> convertStepsToMm(int32_t steps);

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "PositionSteps", m_positionSteps);
        SERI::declare(context, "MinSteps", m_minSteps);
        SERI::declare(context, "MaxSteps", m_maxSteps);
        SERI::declare(context, "MinMm", m_minMm);
        SERI::declare(context, "MaxMm", m_maxMm);
        SERI::declare(context, "MappingStepOrg", m_mappingStepOrg);
        SERI::declare(context, "MappingMmOrg", m_mappingMmOrg);
    }

private:
    PARI::CNullableValue<int32_t> m_positionSteps;
    int32_t m_minSteps = 0;
    int32_t m_maxSteps = 0;
    float m_minMm = 0.0f;
    float m_maxMm = 0.0f;
    int32_t m_mappingStepOrg = 0;
    float m_mappingMmOrg = 0.0f;
};

} // namespace NPXI
