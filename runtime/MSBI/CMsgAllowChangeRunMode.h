// Tells the machine controller whether run-mode changes are allowed now.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgAllowChangeRunMode : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgAllowChangeRunMode, 32)

public:
    explicit CMsgAllowChangeRunMode(bool allowed) : m_allowed(allowed) {}

    bool isAllowed() const { return m_allowed; }

    BTI::ITypedWriter& describe(BTI::ITypedWriter& out) const override
    {
        return out.write(m_allowed ? "Allowed" : "NOT Allowed");
    }

private:
    bool m_allowed;
};

} // namespace MSBI
