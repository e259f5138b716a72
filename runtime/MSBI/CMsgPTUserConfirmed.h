// The operator's confirmation of a production-test step. The bridge copies it to and from the
// typed user-confirmation channel.
#pragma once

#include "runtime/MSBI/CMsg.h"

#include <cstdint>

namespace MSBI
{

class CMsgPTUserConfirmed : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgPTUserConfirmed, 43)

public:
    enum EConfirmation : int32_t
    {
        eConfirmedOK = 0,
        eConfirmedCancelled = 1,
    };

    explicit CMsgPTUserConfirmed(int32_t confirmation) : m_confirmation(confirmation) {}

    int32_t getConfirmation() const { return m_confirmation; }

    // " Confirmation: " and the name (nothing for another value).
    BTI::ITypedWriter& describe(BTI::ITypedWriter& out) const override;

private:
    int32_t m_confirmation;
};

} // namespace MSBI
