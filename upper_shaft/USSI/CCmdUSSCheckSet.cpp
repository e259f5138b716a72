/*
 * Binds the command's time limit and expected value to the script attributes TimeoutMs and
 * Activate.
 */
#include "upper_shaft/USSI/CCmdUSSCheckSet.h"

#include "serialisation/SERI/Declare.h"

namespace USSI
{

void CCmdUSSCheckSet::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "Activate", m_expected);
}

} // namespace USSI
