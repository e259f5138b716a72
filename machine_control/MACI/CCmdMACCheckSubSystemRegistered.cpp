/*
 * Answers at once without waiting; the instance check comes first, so the system manager is
 * queried only when it exists and a missing one counts as failure.
 */
#include "machine_control/MACI/CCmdMACCheckSubSystemRegistered.h"

#include "runtime/SYM/CSystemMGR.h"
#include "serialisation/SERI/Declare.h"

namespace MACI
{

void CCmdMACCheckSubSystemRegistered::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
}

void CCmdMACCheckSubSystemRegistered::doExecute()
{
    if (SYM::CSystemMGR::hasInstance() &&
        SYM::CSystemMGR::getInstance()->isSubSystemRegistered(m_name))
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace MACI
