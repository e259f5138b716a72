/*
 * Turns error and warning numbers of the pattern code into readable text and throws it as a
 * data-not-found exception through the exception manager. The overloads differ only in what they
 * can add, a parameter name or a free info text, and all end in report, which looks up the text
 * and composes the message. No state is kept between calls, but the pattern error manager must
 * exist before the first report.
 */
#include "sewing_control/SWC/CSwcUSPErrorHandler.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_model/USP/IErrorManager.h"
#include "serialisation/EXMI/CTAV_DataNotFound.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SWC
{

namespace
{

std::string parameterKeyName(int parameterId)
{
    // The key table is asked with a 16-bit id, so the number must fit into that range.
    return PARI::CParameterKeyTable::getNameById(static_cast<int16_t>(parameterId));
}

} // namespace

// A null key or info leaves its section out, while an empty info still prints its label. The
// overloads that take an info text turn null into empty, so their message always ends with the
// info section.
void CSwcUSPErrorHandler::report(bool isError, int id, const std::string* key, const char* info)
{
    USP::IErrorManager* errors =
        USP::CUspManager::exists() ? USP::CUspManager::getInstance()->getErrorManager() : nullptr;
    TCSI_ASSERT_TEXT(errors != nullptr, "no pattern error manager");
    std::string text = isError ? "USP Error - " + errors->getErrorText(id)
                               : "USP Warning - " + errors->getWarningText(id);
    if (key != nullptr)
        text += "  Param: " + *key;
    if (info != nullptr)
        text += std::string("  Info: ") + info;
    EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance();
    // Without an exception manager the composed text goes nowhere. The first number passed tells
    // an error (1) from a warning (0).
    if (exceptions != nullptr)
        exceptions->throwException(new EXMI::CTAV_DataNotFound(text.c_str(), isError ? 1 : 0, 0));
}

void CSwcUSPErrorHandler::error(int id, const char* info)
{
    report(true, id, nullptr, info != nullptr ? info : "");
}

void CSwcUSPErrorHandler::error(int id, int parameterId, const char* info)
{
    const std::string key = parameterKeyName(parameterId);
    report(true, id, &key, info != nullptr ? info : "");
}

void CSwcUSPErrorHandler::error(int id, int parameterId)
{
    const std::string key = parameterKeyName(parameterId);
    report(true, id, &key, nullptr);
}

void CSwcUSPErrorHandler::error(int id, const PARI::CParameterPtr& parameter)
{
    // A null parameter costs only the name: the error itself is still reported.
    if (parameter.isNull())
    {
        report(true, id, nullptr, nullptr);
        return;
    }
    const std::string key = parameterKeyName(parameter->getId());
    report(true, id, &key, nullptr);
}

void CSwcUSPErrorHandler::error(int id)
{
    report(true, id, nullptr, nullptr);
}

void CSwcUSPErrorHandler::warning(int id, const char* info)
{
    report(false, id, nullptr, info != nullptr ? info : "");
}

void CSwcUSPErrorHandler::warning(int id, int parameterId, const char* info)
{
    const std::string key = parameterKeyName(parameterId);
    report(false, id, &key, info != nullptr ? info : "");
}

void CSwcUSPErrorHandler::warning(int id, int parameterId)
{
    const std::string key = parameterKeyName(parameterId);
    report(false, id, &key, nullptr);
}

void CSwcUSPErrorHandler::warning(int id, const PARI::CParameterPtr& parameter)
{
    // As with errors, the warning goes out without a name when there is no parameter to take the
    // id from.
    if (parameter.isNull())
    {
        report(false, id, nullptr, nullptr);
        return;
    }
    const std::string key = parameterKeyName(parameter->getId());
    report(false, id, &key, nullptr);
}

void CSwcUSPErrorHandler::warning(int id)
{
    report(false, id, nullptr, nullptr);
}

} // namespace SWC
