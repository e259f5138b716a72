// The numeric, text and presser-foot helpers of CSWCHelper. They hold no state; only
// isLmsPresserFootListed reads the processor and the last published parameter values.
#include "sewing_control/SWC/CSWCHelper.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <cmath>

namespace SWC
{

namespace
{

// The TEMP text of the parameter, read with inheritance; empty without one.
std::string tempText(const PARI::CParameterPtr& parameter)
{
    if (parameter.isNull())
        return "";
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    return value != nullptr && value->isString() ? value->getString() : "";
}

bool isNumber(const PARI::CVariant* variant)
{
    return variant->isLong() || variant->isFloat();
}

// The bounds as floats when the first is a number, else 0 and 1.
void bounds(const PARI::CVariant* low, const PARI::CVariant* high, float& from, float& to)
{
    if (isNumber(low))
    {
        from = low->getFloat();
        to = high->getFloat();
    }
    else
    {
        from = 0.0F;
        to = 1.0F;
    }
}

// Rounds v to a multiple of step, as a variant of the parameter's type.
PARI::CVariant* quantized(const PARI::CParameterHandle& parameter, float value, double step)
{
    const double rounded = CSWCHelper::roundToInt(value / step) * step;
    return new PARI::CVariant(static_cast<float>(rounded), parameter->getType());
}

} // namespace

double CSWCHelper::getPi()
{
    return 2.0 * std::asin(1.0);
}

void CSWCHelper::getVectorAngle(const double& x, const double& y, double& angle)
{
    const double toDegrees = 2.0 * getPi() / 360.0;
    auto d = [toDegrees](double t) { return std::atan(t) / toDegrees; };
    if (x == 0.0)
        angle = y > 0.0 ? 0.0 : 180.0;
    else if (y == 0.0)
        angle = x > 0.0 ? 270.0 : 90.0;
    else if (x < 0.0 && y > 0.0)
        angle = d(-x / y);
    else if (x < 0.0)
        angle = 90.0 - d(x / y) + 90.0;
    else if (y < 0.0)
        angle = d(x / -y) + 180.0;
    else
        angle = 90.0 - d(x / y) + 270.0;
}

double CSWCHelper::getDistance(double dx, double dy)
{
    return std::sqrt(std::fabs(dx) * std::fabs(dx) + std::fabs(dy) * std::fabs(dy));
}

int CSWCHelper::roundToInt(double value)
{
    return value >= 0.0 ? static_cast<int>(value + 0.5) : static_cast<int>(value - 0.5);
}

void CSWCHelper::fromThousandths(int thousandths, float& value)
{
    value = static_cast<float>(thousandths) / 1000.0F;
}

bool CSWCHelper::isInRange(const double& value, const double& min, const double& max)
{
    return value < 0.0 ? value >= min : value <= max;
}

void CSWCHelper::linearMap(float inMin, float inMax, float outMin, float outMax, float& value)
{
    // Equal input bounds have no slope; callers that map between axes rely on outMin then.
    if (inMin == inMax)
    {
        value = outMin;
        return;
    }
    const float slope = (outMax - outMin) / (inMax - inMin);
    const float offset = value - inMin;
    const float scaled = offset * slope;
    value = outMin + scaled;
}

void CSWCHelper::mapRange(const PARI::CVariant* inMin, const PARI::CVariant* inMax,
                          const PARI::CVariant* outMin, const PARI::CVariant* outMax, float& value)
{
    if (inMin == nullptr || inMax == nullptr || outMin == nullptr || outMax == nullptr)
        return;
    float fromLow, fromHigh, toLow, toHigh;
    bounds(inMin, inMax, fromLow, fromHigh);
    bounds(outMin, outMax, toLow, toHigh);
    linearMap(fromLow, fromHigh, toLow, toHigh, value);
}

void CSWCHelper::mapRangeByParameters(const PARI::CParameterPtr& from,
                                      const PARI::CParameterPtr& to, float& value)
{
    if (from.isNull() || to.isNull())
        return;
    mapRange(from->getMin(), from->getMax(), to->getMin(), to->getMax(), value);
}

void CSWCHelper::quantizeParameter(const PARI::CParameterHandle& parameter, const double& step)
{
    TCSI_ASSERT_TEXT(step > 0.0, "quantising step not above 0");
    TCSI_ASSERT(!parameter.isNull());
    const PARI::CVariant* min = parameter->getMin();
    const PARI::CVariant* max = parameter->getMax();
    if (min != nullptr && !min->isEmpty() && max != nullptr && !max->isEmpty())
    {
        const float high = max->getFloat();
        parameter->setDynamicMin(quantized(parameter, min->getFloat(), step));
        parameter->setDynamicMax(quantized(parameter, high, step));
    }
    auto own = [&](int layer) -> const PARI::CVariant* {
        const PARI::CVariant* value = parameter->getValue(layer, false);
        return value != nullptr && !value->isEmpty() ? value : nullptr;
    };
    if (const PARI::CVariant* value = own(PARI::TEMP))
        parameter->setTempValue(quantized(parameter, value->getFloat(), step));
    if (const PARI::CVariant* value = own(PARI::USER))
        parameter->setUserValue(quantized(parameter, value->getFloat(), step));
    if (const PARI::CVariant* value = own(PARI::DEFAULT))
        parameter->setDefaultValue(quantized(parameter, value->getFloat(), step));
}

void CSWCHelper::quantizeParameterByCount(const PARI::CParameterHandle& parameter, int count)
{
    TCSI_ASSERT_TEXT(count >= 1, "quantising count below 1");
    const float step = 1.0F / static_cast<float>(count);
    quantizeParameter(parameter, step);
}

bool CSWCHelper::occursIn(const std::string& part, const std::string& text)
{
    return text.find(part) != std::string::npos;
}

unsigned CSWCHelper::readToken(unsigned position, char separator, const std::string& text,
                               std::string& token)
{
    TCSI_ASSERT(position < text.size());
    const std::size_t end = text.find(separator, position);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    token.append(text, position, stop - position);
    return static_cast<unsigned>(stop);
}

void CSWCHelper::filterList(const std::string& list, const std::string& key, std::string& result)
{
    std::string collected;
    unsigned position = 0;
    while (position < list.size())
    {
        std::string token;
        position = readToken(position, ',', list, token) + 1;
        if (!occursIn(token, key))
            continue;
        if (!collected.empty())
            collected += ',';
        collected += token;
    }
    result = collected;
}

void CSWCHelper::filterListParameter(std::string& result, const PARI::CParameterPtr& list,
                                     const std::string& key)
{
    if (list.isNull())
        return;
    const PARI::CVariant* value = list->getValue(PARI::TEMP, true);
    // A list parameter without a text leaves the result, as no parameter does.
    if (value == nullptr || !value->isString())
        return;
    filterList(value->getString(), key, result);
}

void CSWCHelper::applyFallback(std::string& result, const std::string& fallback,
                               const std::string& override, bool useOverride)
{
    if (useOverride)
        result = override;
    else if (result.empty())
        result = fallback;
}

void CSWCHelper::filterListWithFallback(std::string& result, const PARI::CParameterPtr& list,
                                        const std::string& key, const std::string& fallback,
                                        const std::string& override, bool useOverride)
{
    filterListParameter(result, list, key);
    applyFallback(result, fallback, override, useOverride);
}

void CSWCHelper::appendRepeated(std::string& text, const std::string& part, int count)
{
    for (int i = 0; i < count; ++i)
        text += part;
}

void CSWCHelper::appendPadded(std::string& text, const std::string& part, int width)
{
    const int blanks = width - static_cast<int>(part.size());
    if (blanks > 0)
        text.append(static_cast<std::size_t>(blanks), ' ');
    text += part;
}

bool CSWCHelper::isLmsPresserFootListed()
{
    const PARI::CParameterPtr published =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_PRESSER_FOOT_LMS_NAME);
    const std::string name = published.isNull() ? std::string("3A") : tempText(published);
    USP::IProcessor* processor = getUspProcessor();
    const std::string recommended =
        tempText(processor->getControlLinkParameter(PARI::TAV_PRESSER_FOOT_RECOMMENDATION));
    const std::string alternatives =
        tempText(processor->getStateOutputParameter(PARI::TAV_PRESSER_FOOT_ALTERNATIVES));
    return occursIn(name, recommended) || occursIn(name, alternatives);
}

} // namespace SWC
