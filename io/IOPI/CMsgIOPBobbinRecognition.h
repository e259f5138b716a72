// Whether the microcontroller link found a bobbin in the hook after the hook was turned in;
// the lower-thread observer receives it.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace IOPI
{

class CMsgIOPBobbinRecognition : public MSGI::TMessage<CMsgIOPBobbinRecognition>
{
    MSGI_MESSAGE_BASE(CMsgIOPBobbinRecognition, 8)

public:
    CMsgIOPBobbinRecognition() = default;
    explicit CMsgIOPBobbinRecognition(bool recognised) : m_bobbinRecognised(recognised) {}

    bool getBobbinRecognised() const { return m_bobbinRecognised; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "BobbinRecognised", m_bobbinRecognised);
    }

    using CMsgIOPBobbinRecognisedSender = MSGI::TMsgSender<CMsgIOPBobbinRecognition>;
    using CMsgIOPBobbinRecognisedReceiver = MSGI::TMsgReceiver<CMsgIOPBobbinRecognition>;

private:
    bool m_bobbinRecognised = false;
};

} // namespace IOPI
