/*
 * Binds the command's time limit and expected value to the script attributes TimeoutMs and Active.
 */
#include "upper_shaft/USSI/CCmdUSSCheckState.h"

#include "serialisation/SERI/Declare.h"

namespace USSI
{

void CCmdUSSCheckState::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "Active", m_expected);
}

} // namespace USSI
