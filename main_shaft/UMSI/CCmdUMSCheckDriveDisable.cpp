/*
 * Binds the script attributes to members inherited from the cached-check base, which does the
 * waiting.
 */
#include "main_shaft/UMSI/CCmdUMSCheckDriveDisable.h"

#include "serialisation/SERI/Declare.h"

namespace UMSI
{

void CCmdUMSCheckDriveDisable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "Set", m_expected);
}

} // namespace UMSI
