/*
 * Turns the last published value of a parameter into a long, checking presence and type first.
 */
#include "main_shaft/UMSI/UMSICmdParameters.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"

namespace UMSI
{

bool readLongParameter(int id, int32_t& value)
{
    const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return false;
    const PARI::CVariant* held = parameter->getValue(PARI::TEMP, true);
    if (held == nullptr || !(held->isLong() || held->isFloat() || held->isBool()))
        return false;
    // Written on success only, so after a false return the caller's variable still holds its old
    // value.
    value = held->getLong();
    return true;
}

} // namespace UMSI
