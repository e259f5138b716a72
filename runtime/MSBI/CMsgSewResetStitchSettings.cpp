#include "runtime/MSBI/CMsgSewResetStitchSettings.h"

#include "runtime/MSBI/MSBIDescribe.h"

namespace MSBI
{

BTI::ITypedWriter& CMsgSewResetStitchSettings::describe(BTI::ITypedWriter& out) const
{
    static const char* const names[] = {"DEFAULT", "USER", "TEMP"};
    return writeName(out.write("Layer: "), m_layer, names, 3, "invalid layer!");
}

} // namespace MSBI
