// Asks the user interface to close the message box whose id (the serial number of its show
// request) is BoxId; BoxId 0 closes every open box. A closed box answers Result 0. Every message
// comes from the heap (the class has no pool).
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace UICI
{

class CMsgUICMessageBoxClose : public MSGI::TMessage<CMsgUICMessageBoxClose>
{
    MSGI_MESSAGE(CMsgUICMessageBoxClose, 0)

public:
    CMsgUICMessageBoxClose() = default;
    explicit CMsgUICMessageBoxClose(int32_t boxId) : m_boxId(boxId) {}

    int32_t getBoxId() const { return m_boxId; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "BoxId", m_boxId);
    }

private:
    int32_t m_boxId = 0;
};

} // namespace UICI
