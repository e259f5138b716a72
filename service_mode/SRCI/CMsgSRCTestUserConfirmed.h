// The operator's answer to a production-test step on its typed channel. The bus bridge copies
// it to and from its bus counterpart.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace SRCI
{

enum ESRCTestConfirmation : int32_t
{
    eSRCTestConfirmationOK = 0,
    eSRCTestConfirmationCancelled = 1,
};

class CMsgSRCTestUserConfirmed : public MSGI::TMessage<CMsgSRCTestUserConfirmed>
{
    MSGI_MESSAGE(CMsgSRCTestUserConfirmed, 8)

public:
    CMsgSRCTestUserConfirmed() = default;
    explicit CMsgSRCTestUserConfirmed(int32_t confirmation) : m_confirmation(confirmation) {}

    int32_t getConfirmation() const { return m_confirmation; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Confirmation", m_confirmation);
    }

    // "OK" or "Cancelled"; another value is a broken invariant.
    static const char* getValueText(int32_t confirmation);

    // The send header, then the text of the value.
    void traceSend() override;

private:
    int32_t m_confirmation = eSRCTestConfirmationOK;
};

} // namespace SRCI
