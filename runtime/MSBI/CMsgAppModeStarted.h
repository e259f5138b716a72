// The run mode and sub-mode the machine has started in; posted by the bus's own manager.
#pragma once

#include "runtime/MSBI/CMsg.h"
#include "runtime/SYMI/ERunModes.h"

namespace MSBI
{

class CMsgAppModeStarted : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgAppModeStarted, 44)

public:
    CMsgAppModeStarted(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
        : m_runMode(runMode), m_subMode(subMode)
    {
    }

    SYMI::ERunModes getRunMode() const { return m_runMode; }
    SYMI::ESYMISubModes getSubMode() const { return m_subMode; }

private:
    SYMI::ERunModes m_runMode;
    SYMI::ESYMISubModes m_subMode;
};

} // namespace MSBI
