#include "runtime/MSBI/CMsgSrcCommand.h"

#include "runtime/MSBI/MSBIDescribe.h"

namespace MSBI
{

BTI::ITypedWriter& CMsgSrcCommand::describe(BTI::ITypedWriter& out) const
{
    static const char* const names[] = {"eStart", "eStep", "eStop"};
    return writeName(out, m_command, names, 3, "invalid command");
}

} // namespace MSBI
