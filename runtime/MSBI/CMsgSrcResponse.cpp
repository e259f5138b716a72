#include "runtime/MSBI/CMsgSrcResponse.h"

#include "runtime/MSBI/MSBIDescribe.h"

namespace MSBI
{

BTI::ITypedWriter& CMsgSrcResponse::describe(BTI::ITypedWriter& out) const
{
    static const char* const names[] = {"eTestNotYetStarted", "eTestRunning", "eTestStepping",
                                        "eTestPassed", "eTestFailed"};
    return writeName(out, m_response, names, 5, "invalid response!");
}

} // namespace MSBI
