/*
 * Maps exception ids to their names through one constant table. A macro builds each entry from the
 * enumerator, a compile-time check pins the table's length, and the lookup compares ids instead of
 * indexing, so the order of the entries does not matter.
 */
#include "serialisation/EXMI/EExceptionId.h"

#include <iterator>

namespace EXMI
{

namespace
{

struct CExceptionNameEntry
{
    int id;
    const char* name;
};

// Id and text come from the same token, so they cannot drift apart: TAV_Abort gives the pair 1 and
// "TAV_Abort".
#define EXMI_NAME_ENTRY(name)                                                                      \
    {                                                                                              \
        name, #name                                                                                \
    }
const CExceptionNameEntry s_exceptionNames[] = {
    EXMI_NAME_ENTRY(TAV_Info),
    EXMI_NAME_ENTRY(TAV_Abort),
    EXMI_NAME_ENTRY(TAV_HwError),
    EXMI_NAME_ENTRY(TAV_DataError),
    EXMI_NAME_ENTRY(TAV_SewError),
    EXMI_NAME_ENTRY(TAV_EbyError),
    EXMI_NAME_ENTRY(TAV_ZltError),
    EXMI_NAME_ENTRY(TAV_UspError),
    EXMI_NAME_ENTRY(TAV_ConditionViolation),
    EXMI_NAME_ENTRY(TAV_OutOfMemory),
    EXMI_NAME_ENTRY(TAV_MemoryPoolEmpty),
    EXMI_NAME_ENTRY(TAV_MemoryPoolLow),
    EXMI_NAME_ENTRY(EMM_NotAvailable),
    EXMI_NAME_ENTRY(EMM_Busy),
    EXMI_NAME_ENTRY(EMM_HwError),
    EXMI_NAME_ENTRY(SWC_UnsuportedFunction),
    EXMI_NAME_ENTRY(SWC_UnavailableXAxis),
    EXMI_NAME_ENTRY(PDC_TouchOutOfRange),
    EXMI_NAME_ENTRY(MDC_NotReachable),
    EXMI_NAME_ENTRY(TAV_ThreadBreak),
    EXMI_NAME_ENTRY(TAV_ThreadRunOut),
    EXMI_NAME_ENTRY(TAV_PositioningSpeedNotReached),
    EXMI_NAME_ENTRY(TAV_GoniometryFailure),
    EXMI_NAME_ENTRY(TAV_DataNotFound),
    EXMI_NAME_ENTRY(TAV_DataFormatError),
    EXMI_NAME_ENTRY(TAV_IllegalSimultaneousMove),
    EXMI_NAME_ENTRY(TAV_ThreadWatchdogDeadlineMissed),
    EXMI_NAME_ENTRY(TAV_CurrentOverload),
    EXMI_NAME_ENTRY(TAV_MainDriveBlocked),
    EXMI_NAME_ENTRY(TAV_SerialBufferOverflow),
    EXMI_NAME_ENTRY(TAV_DataCatalogError),
    EXMI_NAME_ENTRY(TAV_LowMemory),
};
#undef EXMI_NAME_ENTRY

// One entry for each id from 0 to 31. A new id needs both an entry above and a higher number here;
// without the entry it would be reported as UNDEF.
static_assert(std::size(s_exceptionNames) == 32);

} // namespace

std::string getExceptionName(int id)
{
    for (const CExceptionNameEntry& entry : s_exceptionNames)
    {
        if (entry.id == id)
            return entry.name;
    }
    // Reached for ids such as 32 or -1, which a CTAV_Info can carry.
    return "UNDEF";
}

} // namespace EXMI
