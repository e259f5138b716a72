// The embroidery module's report of an ended move: whether it was carried out, the hoop position
// after it (tenths of a millimetre), and the request it answers ("MsgId", 0 when unnumbered).
// The class keeps its last delivered message (getLastMessage), so a late subscriber learns
// where the hoop stands.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace EMMI
{

class CMsgEMMEbyModuleMoved : public MSGI::TMessage<CMsgEMMEbyModuleMoved, true>
{
    MSGI_MESSAGE(CMsgEMMEbyModuleMoved, 8)

public:
    CMsgEMMEbyModuleMoved() = default;
    CMsgEMMEbyModuleMoved(bool cmdDone, int32_t hoopPositionX, int32_t hoopPositionY, int32_t index,
                          bool isTriggered, int32_t errorCode, int32_t msgId)
        : m_cmdDone(cmdDone), m_hoopPositionX(hoopPositionX), m_hoopPositionY(hoopPositionY),
          m_index(index), m_isTriggered(isTriggered), m_errorCode(errorCode), m_msgId(msgId)
    {
    }

    bool getCmdDone() const { return m_cmdDone; }
    int32_t getHoopPositionX() const { return m_hoopPositionX; }
    int32_t getHoopPositionY() const { return m_hoopPositionY; }
    int32_t getIndex() const { return m_index; }
    bool getIsTriggered() const { return m_isTriggered; }
    int32_t getErrorCode() const { return m_errorCode; }
    int32_t getMsgId() const { return m_msgId; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "CmdDone", m_cmdDone);
        SERI::declare(context, "HoopPositionX", m_hoopPositionX);
        SERI::declare(context, "HoopPositionY", m_hoopPositionY);
        SERI::declare(context, "Index", m_index);
        SERI::declare(context, "IsTriggered", m_isTriggered);
        SERI::declare(context, "ErrorCode", m_errorCode);
        SERI::declare(context, "MsgId", m_msgId);
    }

private:
    bool m_cmdDone = false;
    int32_t m_hoopPositionX = 0;
    int32_t m_hoopPositionY = 0;
    int32_t m_index = 0;
    bool m_isTriggered = false;
    int32_t m_errorCode = 0;
    int32_t m_msgId = 0;
};

} // namespace EMMI
