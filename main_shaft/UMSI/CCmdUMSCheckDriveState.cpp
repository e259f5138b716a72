/*
 * Binds the script attributes to inherited members; the base compares drive states with the
 * expected one.
 */
#include "main_shaft/UMSI/CCmdUMSCheckDriveState.h"

#include "serialisation/SERI/Declare.h"

namespace UMSI
{

void CCmdUMSCheckDriveState::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "State", m_expected);
}

} // namespace UMSI
