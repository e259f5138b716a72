// The fabric feed handler's state report, sent after every finished stepper command, after the
// configuration (without a position) and on a change of the feed-dog balance: the reached step
// position (absolute; negative counts as reverse feed), the last converted work feed in
// millimetres, and the mapping (range ends relative to the mapping origins, and the origins).
//
// The class keeps its last delivered report (getLastMessage): a report becomes the last one
// when it is delivered, under the channel's mutex, on the handler's thread; any thread reads it
// under the same mutex and holds its own reference.
#pragma once

#include "parameters/PARI/CNullableValue.h"
#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace FFYI
{

class CMsgFFYWorkFeedStateChanged : public MSGI::TMessage<CMsgFFYWorkFeedStateChanged, true>
{
    MSGI_MESSAGE(CMsgFFYWorkFeedStateChanged, 8)

public:
    CMsgFFYWorkFeedStateChanged() = default;
    CMsgFFYWorkFeedStateChanged(const PARI::CNullableValue<int32_t>& workFeedSteps,
                                const PARI::CNullableValue<double>& workFeedMm, int32_t minSteps,
                                int32_t maxSteps, float minMm, float maxMm, int32_t mappingStepOrg,
                                float mappingMmOrg)
        : m_workFeedSteps(workFeedSteps), m_workFeedMm(workFeedMm), m_minSteps(minSteps),
          m_maxSteps(maxSteps), m_minMm(minMm), m_maxMm(maxMm), m_mappingStepOrg(mappingStepOrg),
          m_mappingMmOrg(mappingMmOrg)
    {
    }

    PARI::CNullableValue<int32_t> getWorkFeedSteps() const { return m_workFeedSteps; }
    PARI::CNullableValue<double> getWorkFeedMm() const { return m_workFeedMm; }
    int32_t getWorkFeedMinSteps() const { return m_minSteps; }
    int32_t getWorkFeedMaxSteps() const { return m_maxSteps; }
    float getWorkFeedMinMm() const { return m_minMm; }
    float getWorkFeedMaxMm() const { return m_maxMm; }
    int32_t getWorkFeedMappingStepOrg() const { return m_mappingStepOrg; }
    float getWorkFeedMappingMmOrg() const { return m_mappingMmOrg; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "WorkFeedSteps", m_workFeedSteps);
        SERI::declare(context, "WorkFeedMm", m_workFeedMm);
        SERI::declare(context, "WorkFeedMinSteps", m_minSteps);
        SERI::declare(context, "WorkFeedMaxSteps", m_maxSteps);
        SERI::declare(context, "WorkFeedMinMm", m_minMm);
        SERI::declare(context, "WorkFeedMaxMm", m_maxMm);
        SERI::declare(context, "WorkFeedMappingStepOrg", m_mappingStepOrg);
        SERI::declare(context, "WorkFeedMappingMmOrg", m_mappingMmOrg);
    }

private:
    PARI::CNullableValue<int32_t> m_workFeedSteps;
    PARI::CNullableValue<double> m_workFeedMm;
    int32_t m_minSteps = 0;
    int32_t m_maxSteps = 0;
    float m_minMm = 0.0f;
    float m_maxMm = 0.0f;
    int32_t m_mappingStepOrg = 0;
    float m_mappingMmOrg = 0.0f;
};

} // namespace FFYI
