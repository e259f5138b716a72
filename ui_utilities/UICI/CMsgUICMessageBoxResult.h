// The user's answer to a message box: Result 1 when the user confirmed it, 0 when the user
// declined it or a close request closed it. BoxId is the serial number of the show request.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace UICI
{

class CMsgUICMessageBoxResult : public MSGI::TMessage<CMsgUICMessageBoxResult>
{
    MSGI_MESSAGE(CMsgUICMessageBoxResult, 8)

public:
    CMsgUICMessageBoxResult() = default;
    CMsgUICMessageBoxResult(int32_t boxId, int32_t result) : m_boxId(boxId), m_result(result) {}

    int32_t getBoxId() const { return m_boxId; }
    int32_t getResult() const { return m_result; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "BoxId", m_boxId);
        SERI::declare(context, "Result", m_result);
    }

private:
    int32_t m_boxId = 0;
    int32_t m_result = 0;
};

} // namespace UICI
