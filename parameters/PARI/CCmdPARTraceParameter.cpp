/*
 * Formats up to two published values, joins them with their texts into one line, and gives that
 * same line to the trace and to the session's output. Missing values shape the line but do not
 * fail the command: doExecute reports success in every case.
 */
#include "parameters/PARI/CCmdPARTraceParameter.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

#include <cinttypes>
#include <cstdio>

namespace PARI
{

void CCmdPARTraceParameter::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Level", m_level);
    SERI::declare(context, "Text1", m_text1);
    SERI::declare(context, "ParamName1", m_paramName1);
    SERI::declare(context, "Factor1", m_factor1);
    SERI::declare(context, "Text2", m_text2);
    SERI::declare(context, "ParamName2", m_paramName2);
    SERI::declare(context, "Factor2", m_factor2);
}

std::string CCmdPARTraceParameter::valueText(const std::string& name, float factor)
{
    // The reserved name means no value is wanted, so it returns quietly, while an unknown name is
    // traced as an error. The caller sees an empty string for both.
    if (name == CParameterKeyTable::UNDEFINED_NAME)
        return {};
    const int16_t id = CParameterKeyTable::getIdByName(name.c_str());
    if (id < 0)
    {
        trace("Invalid Parameter: " + name, TCSI::eError);
        return {};
    }
    const CParameterPtr parameter = CMsgPARParameterChanged::getLastParameter(id);
    // Covers a key that was never published as well as one without an effective value, so the
    // pointer may be used below.
    if (!CParameter::hasValue(parameter, TEMP, true))
        return {};
    const CVariant* value = parameter->getValue(TEMP, true);
    char text[64] = "";
    switch (value->getType())
    {
    // The factor has no effect on bool and string values.
    case VT_BOOL:
        return value->getBool() ? "true" : "false";
    // A value of 5 with a factor of 3 gives "15".
    case VT_LONG:
        // The factor counts in whole steps; 64 bits hold every product.
        std::snprintf(text, sizeof text, "%" PRId64,
                      static_cast<int64_t>(value->getLong()) *
                          static_cast<int64_t>(toLong(factor)));
        return text;
    // Always two decimals: 1.5 with a factor of 2 gives "3.00".
    case VT_FLOAT:
        // The largest float takes 42 characters.
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value->getFloat() * factor));
        return text;
    case VT_STRING:
        return value->getString();
    default:
        return {};
    }
}

void CCmdPARTraceParameter::doExecute()
{
    int level = TCSI::eInfo;
    // The comparison is exact, so any other spelling, such as "error", leaves the level at info.
    if (m_level == "Warning")
        level = TCSI::eWarning;
    else if (m_level == "Error")
        level = TCSI::eError;
    const std::string first = valueText(m_paramName1, m_factor1);
    const std::string second = valueText(m_paramName2, m_factor2);
    std::string line;
    // Text1 appears only together with its value.
    if (!first.empty())
        line = m_text1 + " " + first;
    // Text2 is kept even without a second value, so it can serve as a unit: "Speed", 12 and "rpm"
    // give "Speed 12 rpm". With a second value of 3 and the text "Gear" the line ends in "Gear 3".
    if (second.empty())
    {
        if (!m_text2.empty())
            line += " " + m_text2;
    }
    else
        line += " " + m_text2 + " " + second;
    trace(line, level);
    send(getSession()->getId(), line);
    notifySuccessful();
}

} // namespace PARI
