// The fabric's elasticity, estimated from pairs of a feed-dog-down and a feed-dog-up foot
// position: the up position minus the down one is how far the feed dog's stroke lifted the foot.
// Pairs whose difference lies outside the limits (below minus one encoder increment, or above the
// stroke plus one) are dropped; the last ElastAverageCount accepted pairs are kept, the oldest
// dropped first. From ElastAverageCountMinimal pairs on, the elasticity is 1 minus the mean
// difference over the stroke, and the relative deviation the differences' standard deviation
// over the stroke; with fewer, the default elasticity and a relative deviation of 1.
//
// Both limits start at 99.9 mm, so that nothing is accepted before the first reset (start).
// Runs on the presser-foot pressure thread.
#pragma once

#include "presser_foot/PCS/CBaseFabricThickness.h"

#include <deque>

namespace PCS
{

class CFabElastCurrentMsrm
{
public:
    struct CSample
    {
        float downPosition = 0.0f;
        float upPosition = 0.0f;
        // Up minus down.
        float difference = 0.0f;
    };

    // The family configuration gives the counts, the default elasticity and, through it, the
    // feed dog's stroke and the encoder's resolution.
    explicit CFabElastCurrentMsrm(const CBaseFabricThickness::CBaseConfig* config);

    // Releases both held positions, drops every pair and sets the limits from the stroke and the
    // resolution.
    void reset();
    // Holds a down position (the latest) or an up position (the first since the last pair);
    // once both are held, accepts their difference when it lies strictly between the limits and
    // releases both. True when a pair was accepted.
    bool addSample(float footPosition, bool isUp);
    // The statistics from the held pairs.
    void update();

    // The expected lift of the foot by the feed dog: (1 - elasticity, within 0 and 1) x stroke.
    float getRiseAllowance() const;
    // |relative deviation| x stroke.
    float getNoiseBand() const;

    float getMean() const { return m_mean; }
    float getElasticity() const { return m_elasticity; }
    float getRelativeDeviation() const { return m_relativeDeviation; }
    float getStandardDeviation() const { return m_standardDeviation; }
    float getUpperLimit() const { return m_upperLimit; }
    float getLowerLimit() const { return m_lowerLimit; }
    const std::deque<CSample>& getSamples() const { return m_samples; }

private:
    float m_mean = 0.0f;
    float m_elasticity = 0.0f;
    float m_relativeDeviation = 1.0f;
    float m_upperLimit = 99.9f;
    float m_lowerLimit = 99.9f;
    bool m_downTaken = false;
    float m_downPosition = 0.0f;
    bool m_upTaken = false;
    float m_upPosition = 0.0f;
    std::deque<CSample> m_samples;
    float m_standardDeviation = 0.0f;
    const CBaseFabricThickness::CBaseConfig* m_config;
};

} // namespace PCS
