// The constants every pressure-control strategy shares, stored in each strategy's own object as
// "SharedConfig": the trace divider, the foot measurement's resolution, the feed dog's stroke and
// the presser-foot spring. The spring's preload and rate are read with the published parameters
// TAV_PFP_SPRING_MIN_PRESSURE and TAV_PFP_SPRING_RATE taking precedence, at every call; the
// stored values stay as read. Used on the presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBasePCSConfig.h"

#include <cstdint>
#include <string>

namespace PCS
{

class CSharedGeneralConfig : public CBasePCSConfig
{
public:
    static constexpr const char* className = "PCS_CSharedGeneralConfig";

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;

    // Why the constants cannot work (naming attribute, value and limit), empty when they can.
    std::string check() const;

    // Newtons: the published TAV_PFP_SPRING_MIN_PRESSURE (mN) when it has a value, else SpringF0.
    float getSpringPreload() const;
    // Newtons per millimetre: the published TAV_PFP_SPRING_RATE when it has a value above 0,
    // else SpringRate. A refused published value is traced once.
    float getSpringRate() const;

    int32_t getTrace() const { return m_trace; }
    float getResolutionPosEncoder() const { return m_resolutionPosEncoder; }
    float getFeedDogHub() const { return m_feedDogHub; }
    int32_t getSpringF0() const { return m_spring.f0; }
    float getConfiguredSpringRate() const { return m_spring.rate; }

private:
    struct CSpring
    {
        int32_t f0 = 3000;
        float rate = 0.635f;
    };

    int32_t m_trace = 0;
    float m_resolutionPosEncoder = 0.16f;
    float m_feedDogHub = 1.05f;
    CSpring m_spring;
    // The published rate refused last, so that it is traced once.
    mutable bool m_rateRefused = false;
    mutable float m_refusedRate = 0.0f;
};

} // namespace PCS
