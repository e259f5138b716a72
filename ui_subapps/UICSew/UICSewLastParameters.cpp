/*
 * Answers questions about the last published parameters by fetching each one from the cache and
 * reading it through one shared helper. The helper gives null for a parameter without an effective
 * value, which the callers turn into false or an empty optional. Nothing is kept between calls.
 */
#include "ui_subapps/UICSew/UICSewLastParameters.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterLayer.h"

namespace UICSew
{

namespace
{
// The result points into the parameter, so a caller that reads through it holds the parameter in a
// local for as long.
const PARI::CVariant* effective(const PARI::CParameterPtr& parameter)
{
    return PARI::CParameter::hasValue(parameter, PARI::TEMP, true)
               ? parameter->getValue(PARI::TEMP, true)
               : nullptr;
}
} // namespace

bool hasLastValue(int id)
{
    return effective(PARI::CMsgPARParameterChanged::getLastParameter(id)) != nullptr;
}

bool lastBool(int id)
{
    const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
    const PARI::CVariant* value = effective(parameter);
    return value != nullptr && value->getBool();
}

std::optional<std::string> lastText(int id)
{
    const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
    const PARI::CVariant* value = effective(parameter);
    if (value == nullptr || !value->isString())
        return std::nullopt;
    return value->getString();
}

std::optional<float> lastDefault(int id)
{
    const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
    if (effective(parameter) == nullptr ||
        !PARI::CParameter::hasValue(parameter, PARI::DEFAULT, false))
        return std::nullopt;
    return parameter->getValue(PARI::DEFAULT, false)->getFloat();
}

bool differsFromDefault(int id)
{
    const std::optional<float> def = lastDefault(id);
    if (!def)
        return false;
    const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
    // Values are compared, not layers: an effective 2.5 over a DEFAULT of 2.5 gives false even
    // when it was set explicitly, and 3.0 gives true.
    return *def != parameter->getValue(PARI::TEMP, true)->getFloat();
}

} // namespace UICSew
