// The needle-bar clutch: while declutching is enabled, each stitch couples the needle bar
// (Command 0) or uncouples it (Command 1) for skip stitches; once declutching is disabled, a
// needle bar left uncoupled is coupled again once. The clutch counts as available while its
// command message has a receiver. The two saved flags serve the distributor's save and restore
// around inserted stitches; reading and writing them sends nothing. Sewing controller thread.
#pragma once

#include "actuators/NBCI/CMsgNBCEnableDeclutch.h"
#include "actuators/NBCI/CMsgNBCSetNeedleBarClutch.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"

namespace SWC
{

class CSwcAxisNeedleBarClutch : public CSwcLogicalAxis
{
public:
    CSwcAxisNeedleBarClutch() : CSwcLogicalAxis("CSwcAxisNeedleBarClutch") {}

    // False, and nothing changes, while the clutch is not there.
    bool disableDeclutch() override;
    bool enableDeclutch() override;
    using CSwcLogicalAxis::doMove;
    void doMove(bool declutch) override;
    // Whether the needle bar is uncoupled: the clutch's last report, else the last command.
    void getNeedleBarDeclutched(bool& out) override;
    bool getMyIsNeedleBarClutchInvolved() override { return m_involved; }
    bool getMyNeedleBarClutchHasToBeEnabled() override { return m_hasToBeEnabled; }
    bool getMyNeedleBarClutchHasToBeEngaged() override { return m_hasToBeEngaged; }
    bool isAvailable() override;
    void setMyIsNeedleBarClutchInvolved(bool involved) override { m_involved = involved; }
    void setMyNeedleBarClutchHasToBeEnabled(bool enabled) override { m_hasToBeEnabled = enabled; }
    void setMyNeedleBarClutchHasToBeEngaged(bool engaged) override { m_hasToBeEngaged = engaged; }

private:
    bool setDeclutchEnabled(bool enabled);

    NBCI::CMsgNBCSetNeedleBarClutch::CMsgNBCSetNeedleBarClutchSender m_commandSender;
    NBCI::CMsgNBCEnableDeclutch::CMsgNBCEnableDeclutchSender m_enableSender;
    // Declutching is enabled.
    bool m_involved = false;
    // The last command sent was a declutch.
    bool m_declutched = false;
    bool m_hasToBeEnabled = false;
    bool m_hasToBeEngaged = false;
};

} // namespace SWC
