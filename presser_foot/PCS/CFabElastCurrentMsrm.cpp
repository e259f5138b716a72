/*
 * Pairs foot positions taken with the feed dog down and up, and derives the fabric's elasticity
 * and its scatter from the accepted differences. reset must run first to set the limits; addSample
 * then only collects, and the getters show new statistics only after update.
 */
#include "presser_foot/PCS/CFabElastCurrentMsrm.h"

#include <algorithm>
#include <cmath>

namespace PCS
{

CFabElastCurrentMsrm::CFabElastCurrentMsrm(const CBaseFabricThickness::CBaseConfig* config)
    : m_config(config)
{
}

void CFabElastCurrentMsrm::reset()
{
    m_downTaken = false;
    m_upTaken = false;
    m_samples.clear();
    const CSharedGeneralConfig& shared = m_config->getShared();
    m_upperLimit = shared.getFeedDogHub() + shared.getResolutionPosEncoder();
    m_lowerLimit = -shared.getResolutionPosEncoder();
}

bool CFabElastCurrentMsrm::addSample(float footPosition, bool isUp)
{
    if (isUp)
    {
        if (!m_upTaken)
        {
            m_upPosition = footPosition;
            m_upTaken = true;
        }
    }
    else
    {
        m_downPosition = footPosition;
        m_downTaken = true;
    }
    if (!m_downTaken || !m_upTaken)
        return false;
    const float difference = m_upPosition - m_downPosition;
    // With a stroke of 1.0 mm and a resolution of 0.1 mm the limits are -0.1 and 1.1, so positions
    // of 2.0 down and 2.8 up are accepted with 0.8.
    const bool accepted = m_lowerLimit < difference && difference < m_upperLimit;
    if (accepted)
    {
        m_samples.push_back(CSample{m_downPosition, m_upPosition, difference});
        while (static_cast<int64_t>(m_samples.size()) > m_config->elastAverageCount)
            m_samples.pop_front();
    }
    // A refused pair is released too, so the next one starts from two fresh positions.
    m_downTaken = false;
    m_upTaken = false;
    return accepted;
}

void CFabElastCurrentMsrm::update()
{
    const int64_t n = static_cast<int64_t>(m_samples.size());
    const float hub = m_config->getShared().getFeedDogHub();
    if (n < m_config->elastAverageCountMinimal)
    {
        m_elasticity = m_config->defaultElasticity;
        // A relative deviation of 1 makes the noise band as wide as the whole stroke until enough
        // pairs are held.
        m_relativeDeviation = 1.0f;
        return;
    }
    float sum = 0.0f;
    for (const CSample& sample : m_samples)
        sum += sample.difference;
    m_mean = sum / static_cast<float>(n);
    float squares = 0.0f;
    for (const CSample& sample : m_samples)
        squares += (sample.difference - m_mean) * (sample.difference - m_mean);
    m_standardDeviation = std::sqrt(squares / static_cast<float>(n - 1));
    m_elasticity = 1.0f - m_mean / hub;
    m_relativeDeviation = m_standardDeviation / hub;
}

float CFabElastCurrentMsrm::getRiseAllowance() const
{
    // The clamp matters because accepted differences may lie slightly below 0 or above the stroke,
    // which puts the elasticity above 1 or below 0.
    return std::clamp(1.0f - m_elasticity, 0.0f, 1.0f) * m_config->getShared().getFeedDogHub();
}

float CFabElastCurrentMsrm::getNoiseBand() const
{
    return std::fabs(m_relativeDeviation) * m_config->getShared().getFeedDogHub();
}

} // namespace PCS
