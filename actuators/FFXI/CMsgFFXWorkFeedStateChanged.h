// The work-feed state of a fabric feed X: the reached step position (null before the first
// position) and the mapping between millimetres and steps. No component of the system sends it;
// a script may, and the FFX script commands and the sewing controller's fabric-feed-X axis read
// its last copy. Its sender count tells the presser foot recognition whether a fabric feed X is
// present.
//
// The class keeps its last delivered state (getLastMessage): it becomes the last one when it is
// delivered, under the channel's mutex; any thread reads it under the same mutex and holds its
// own reference. The static conversions use the last state with the mapping's single-precision
// arithmetic (UHD::SStepMapping); they answer null before any state and for a state that maps
// nothing.
#pragma once

#include "io/UHD/SStepMapping.h"
#include "parameters/PARI/CNullableValue.h"
#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace FFXI
{

class CMsgFFXWorkFeedStateChanged : public MSGI::TMessage<CMsgFFXWorkFeedStateChanged, true>
{
    MSGI_MESSAGE(CMsgFFXWorkFeedStateChanged, 8)

public:
    CMsgFFXWorkFeedStateChanged() = default;
    CMsgFFXWorkFeedStateChanged(const PARI::CNullableValue<int32_t>& workFeedSteps,
                                int32_t minSteps, int32_t maxSteps, float minMm, float maxMm,
                                int32_t mappingStepOrg, float mappingMmOrg)
        : m_workFeedSteps(workFeedSteps), m_minSteps(minSteps), m_maxSteps(maxSteps),
          m_minMm(minMm), m_maxMm(maxMm), m_mappingStepOrg(mappingStepOrg),
          m_mappingMmOrg(mappingMmOrg)
    {
    }

    PARI::CNullableValue<int32_t> getWorkFeedSteps() const { return m_workFeedSteps; }
    int32_t getWorkFeedMinSteps() const { return m_minSteps; }
    int32_t getWorkFeedMaxSteps() const { return m_maxSteps; }
    float getWorkFeedMinMm() const { return m_minMm; }
    float getWorkFeedMaxMm() const { return m_maxMm; }
    int32_t getWorkFeedMappingStepOrg() const { return m_mappingStepOrg; }
    float getWorkFeedMappingMmOrg() const { return m_mappingMmOrg; }

    UHD::SStepMapping getMapping() const
    {
        return {m_minSteps, m_maxSteps, m_minMm, m_maxMm, m_mappingStepOrg, m_mappingMmOrg};
    }

    // The conversions with the last delivered state; null before the first one.
    static PARI::CNullableValue<int32_t> convertMmToSteps(float mm);
    static PARI::CNullableValue<float> convertStepsToMm(int32_t steps);

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "WorkFeedSteps", m_workFeedSteps);
        SERI::declare(context, "WorkFeedMinSteps", m_minSteps);
        SERI::declare(context, "WorkFeedMaxSteps", m_maxSteps);
        SERI::declare(context, "WorkFeedMinMm", m_minMm);
        SERI::declare(context, "WorkFeedMaxMm", m_maxMm);
        SERI::declare(context, "WorkFeedMappingStepOrg", m_mappingStepOrg);
        SERI::declare(context, "WorkFeedMappingMmOrg", m_mappingMmOrg);
    }

private:
    PARI::CNullableValue<int32_t> m_workFeedSteps;
    int32_t m_minSteps = 0;
    int32_t m_maxSteps = 0;
    float m_minMm = 0.0f;
    float m_maxMm = 0.0f;
    int32_t m_mappingStepOrg = 0;
    float m_mappingMmOrg = 0.0f;
};

} // namespace FFXI
