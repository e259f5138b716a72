// Asks the machine controller for the production-test run mode with a sub-mode.
#pragma once

#include "runtime/MSBI/CMsg.h"
#include "runtime/MSBI/MSBIDescribe.h"
#include "runtime/SYMI/ERunModes.h"

namespace MSBI
{

class CMsgEnterProductionTestMode : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEnterProductionTestMode, 27)

public:
    explicit CMsgEnterProductionTestMode(SYMI::ESYMISubModes subMode) : m_subMode(subMode) {}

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
