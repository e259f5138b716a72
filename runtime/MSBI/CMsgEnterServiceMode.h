// Asks the machine controller for the service run mode with a sub-mode.
#pragma once

#include "runtime/MSBI/CMsg.h"
#include "runtime/MSBI/MSBIDescribe.h"
#include "runtime/SYMI/ERunModes.h"

namespace MSBI
{

class CMsgEnterServiceMode : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEnterServiceMode, 26)

public:
    explicit CMsgEnterServiceMode(SYMI::ESYMISubModes subMode) : m_subMode(subMode) {}

    SYMI::ESYMISubModes getSubMode() const { return m_subMode; }

    // " SubMode: " and the sub-mode's name.
    BTI::ITypedWriter& describe(BTI::ITypedWriter& out) const override
    {
        return writeSubMode(out.write(" SubMode: "), m_subMode);
    }

private:
    SYMI::ESYMISubModes m_subMode;
};

} // namespace MSBI
