/*
 * Writes a production test's state as one line of text.
 */
#include "runtime/MSBI/CMsgPTStatus.h"

#include "runtime/MSBI/MSBIDescribe.h"

namespace MSBI
{

BTI::ITypedWriter& CMsgPTStatus::describe(BTI::ITypedWriter& out) const
{
    // Listed in EStatus order, 0 to 2; the 3 passed below must match the array's length.
    static const char* const names[] = {"eStatusNotYetDone", "eStatusPassed", "eStatusFailed"};
    writeSubMode(out.write("Test: "), m_test);
    out.write("  Enabled: ").write(m_enabled ? "True" : "False");
    return writeName(out.write("  Status: "), m_status, names, 3, "");
}

} // namespace MSBI
