/*
 * Turns each stitch's wish to couple or uncouple the needle bar into a clutch command and
 * remembers the last one sent. Enabling and disabling set the flag that doMove reads, so disabling
 * does not itself couple the bar: the next permitted doMove does.
 */
#include "sewing_production/SWC/CSwcAxisNeedleBarClutch.h"

#include "actuators/NBCI/CMsgNBCStateChanged.h"

namespace SWC
{

using NBCI::CMsgNBCSetNeedleBarClutch;

bool CSwcAxisNeedleBarClutch::isAvailable()
{
    return CMsgNBCSetNeedleBarClutch::getReceiverCount() > 0;
}

bool CSwcAxisNeedleBarClutch::setDeclutchEnabled(bool enabled)
{
    if (!isAvailable())
        return false;
    m_involved = enabled;
    m_enableSender.send(m_involved);
    return true;
}

bool CSwcAxisNeedleBarClutch::disableDeclutch()
{
    return setDeclutchEnabled(false);
}

bool CSwcAxisNeedleBarClutch::enableDeclutch()
{
    return setDeclutchEnabled(true);
}

void CSwcAxisNeedleBarClutch::doMove(bool declutch)
{
    // A blocked move leaves the remembered state alone, so a pending coupling is still made by a
    // later move.
    if (!isAvailable() || !isMovesEnabled())
        return;
    if (m_involved)
    {
        m_commandSender.send(declutch ? CMsgNBCSetNeedleBarClutch::eCommand_DoDeclutch
                                      : CMsgNBCSetNeedleBarClutch::eCommand_DoClutch);
        m_declutched = declutch;
    }
    else if (m_declutched)
    {
        // Declutching was switched off with the needle bar uncoupled: couple it once.
        m_commandSender.send(CMsgNBCSetNeedleBarClutch::eCommand_DoClutch);
        // Cleared so that further moves with declutching off send nothing.
        m_declutched = false;
    }
}

void CSwcAxisNeedleBarClutch::getNeedleBarDeclutched(bool& out)
{
    // The caller's value stays as it was.
    if (!isAvailable())
        return;
    MSGI::CMsgPtr<NBCI::CMsgNBCStateChanged> last;
    NBCI::CMsgNBCStateChanged::getLastMessage(last);
    // The report states the opposite sense: clutched true gives out false.
    out = last.isNull() ? m_declutched : !last->getNeedleBarClutchStateClutched();
}

} // namespace SWC
