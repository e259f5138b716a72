/*
 * Turns a command's textual argument into a number, taken from a session variable or from the text
 * itself, and cuts doubles to 32-bit integers.
 */
#include "scripts/CMDI/CMDIVariableOrNumber.h"

#include "scripts/CMDI/CCmdSession.h"

#include <cmath>
#include <cstdio>

namespace CMDI
{

bool readVariableOrNumber(CCmdSession* session, const std::string& text, double& value)
{
    CCmdSession::CVariableContext* variables =
        session != nullptr ? session->getVariableContext(false) : nullptr;
    // Variables come first: one named "5" hides the number 5.
    if (variables != nullptr && variables->getVariable(text, value))
        return true;
    float number = 0.0f;
    int used = 0;
    // "%n" does not add to the result, so 1 means a number was read.
    if (std::sscanf(text.c_str(), "%f%n", &number, &used) != 1)
        return false;
    value = number;
    return true;
}

bool truncateToLong(double value, int32_t& count)
{
    // Everything strictly between the neighbours of the 32-bit range cuts into it.
    if (!std::isfinite(value) || value <= static_cast<double>(INT32_MIN) - 1.0 ||
        value >= static_cast<double>(INT32_MAX) + 1.0)
        return false;
    // 2147483647.9 still gives 2147483647, while 2147483648.0 has been refused above.
    count = static_cast<int32_t>(value);
    return true;
}

} // namespace CMDI
