/*
 * Supplies the constants of the spring, the encoder and the feed dog, with published parameters
 * overriding the two spring values. Both spring getters look up the last published parameter anew,
 * so their results can change between calls, and fall back to the stored value when there is no
 * number. Only the rate is also tested for its range, and the last refused rate is remembered to
 * keep the trace from repeating. check judges the stored constants, not the published ones.
 */
#include "presser_foot/PCS/CSharedGeneralConfig.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "presser_foot/PCS/PCSTraceZone.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <cmath>
#include <sstream>

namespace PCS
{

namespace
{

// Stream output has six significant digits by default and drops trailing zeros: 0.635 stays 0.635,
// where std::to_string would give 0.635000.
std::string configNumber(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// The effective value of the last published parameter of id, when it is a number.
const PARI::CVariant* publishedNumber(const PARI::CParameterPtr& parameter)
{
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true) ||
        !parameter->hasNumericValue(PARI::TEMP, true))
        return nullptr;
    return parameter->getValue(PARI::TEMP, true);
}

} // namespace

void CSharedGeneralConfig::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Trace", m_trace);
    SERI::declare(context, "ResolutionPosEncoder", m_resolutionPosEncoder);
    SERI::declare(context, "FeedDogHub", m_feedDogHub);
    SERI::declare(context, "SpringF0", m_spring.f0);
    SERI::declare(context, "SpringRate", m_spring.rate);
}

// Reports the first constant that fails; those after it are then not examined.
std::string CSharedGeneralConfig::check() const
{
    // Not "<= 0": a NaN is refused as well.
    if (!(m_spring.rate > 0.0f))
        return "SpringRate " + configNumber(m_spring.rate) + " is not above 0";
    if (!(m_feedDogHub > 0.0f))
        return "FeedDogHub " + configNumber(m_feedDogHub) + " is not above 0";
    // Unlike the rate and the stroke, a resolution of 0 is accepted.
    if (!(m_resolutionPosEncoder >= 0.0f))
        return "ResolutionPosEncoder " + configNumber(m_resolutionPosEncoder) + " is below 0";
    return {};
}

float CSharedGeneralConfig::getSpringPreload() const
{
    const PARI::CParameterPtr parameter =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_PFP_SPRING_MIN_PRESSURE);
    const PARI::CVariant* published = publishedNumber(parameter);
    const int32_t preload = published != nullptr ? published->getLong() : m_spring.f0;
    // Dividing by 1000.0 keeps the fraction: 3250 mN gives 3.25 N, where an integer division would
    // give 3.
    return static_cast<float>(preload / 1000.0);
}

float CSharedGeneralConfig::getSpringRate() const
{
    const PARI::CParameterPtr parameter =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_PFP_SPRING_RATE);
    const PARI::CVariant* published = publishedNumber(parameter);
    if (published == nullptr)
        return m_spring.rate;
    const float rate = published->getFloat();
    // Accepting a rate does not clear the remembered refusal, so the same bad value coming back
    // later is not traced again.
    if (std::isfinite(rate) && rate > 0.0f)
        return rate;
    // A spring without a rate would divide the controller's force by zero: keep the configured
    // one, and say so once for each refused value.
    const bool sameAsBefore =
        m_rateRefused && (m_refusedRate == rate || (std::isnan(rate) && std::isnan(m_refusedRate)));
    // NaN never equals itself, hence its separate test above. Only the last refused value is kept:
    // refusing 0, 0, -1, 0 traces three times.
    if (!sameAsBefore)
    {
        m_rateRefused = true;
        m_refusedRate = rate;
        trace(TCSI::eWarning, std::string(className) + ": TAV_PFP_SPRING_RATE " +
                                  configNumber(rate) + " is not above 0 and finite, SpringRate " +
                                  configNumber(m_spring.rate) + " kept");
    }
    return m_spring.rate;
}

} // namespace PCS
