// Tells whether the embroidery module may run.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgEbyRunningAllowed : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEbyRunningAllowed, 3)

public:
    explicit CMsgEbyRunningAllowed(bool allowed) : m_allowed(allowed) {}

    bool isAllowed() const { return m_allowed; }

    // The texts are the system's own, spelling included.
    BTI::ITypedWriter& describe(BTI::ITypedWriter& out) const override
    {
        return out.write(m_allowed ? "runnning allowed" : "runnning Not allowed");
    }

private:
    bool m_allowed;
};

} // namespace MSBI
