/*
 * Looks up names of enumerated values in tables; only writeName tolerates values outside its
 * table.
 */
#include "runtime/MSBI/MSBIDescribe.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace MSBI
{

BTI::ITypedWriter& writeSubMode(BTI::ITypedWriter& out, SYMI::ESYMISubModes subMode)
{
    TCSI_ASSERT(subMode >= 0 && subMode < SYMI::SUB_MODE_NAME_COUNT);
    // Sub-mode names follow the run-mode names, so sub-mode 0 reads index RUN_MODE_NAME_COUNT.
    return out.write(SYMI::s_runModeNames[SYMI::RUN_MODE_NAME_COUNT + subMode]);
}

BTI::ITypedWriter& writeName(BTI::ITypedWriter& out, int32_t value, const char* const* names,
                             int32_t count, const char* fallback)
{
    // A negative value also takes the fallback.
    if (value >= 0 && value < count)
        return out.write(names[value]);
    if (fallback[0] != '\0')
        out.write(fallback);
    return out;
}

} // namespace MSBI
