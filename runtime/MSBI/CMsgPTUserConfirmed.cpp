/*
 * Writes the operator's confirmation as text.
 */
#include "runtime/MSBI/CMsgPTUserConfirmed.h"

#include "runtime/MSBI/MSBIDescribe.h"

namespace MSBI
{

BTI::ITypedWriter& CMsgPTUserConfirmed::describe(BTI::ITypedWriter& out) const
{
    // Listed in EConfirmation order; the 2 below must match the array's length.
    static const char* const names[] = {"eConfirmedOK", "eConfirmedCancelled"};
    return writeName(out.write(" Confirmation: "), m_confirmation, names, 2, "");
}

} // namespace MSBI
