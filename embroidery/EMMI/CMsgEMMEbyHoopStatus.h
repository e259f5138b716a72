// The embroidery module's report of the hoop: the attached hoop's code, whether it moves
// ("MovingStatus" 0 at rest, 1 moving, 2 last move failed), the needle position in the hoop and the
// sensors. The class keeps its last delivered message (getLastMessage) for the hoop model.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace EMMI
{

class CMsgEMMEbyHoopStatus : public MSGI::TMessage<CMsgEMMEbyHoopStatus, true>
{
    MSGI_MESSAGE(CMsgEMMEbyHoopStatus, 32)

public:
    CMsgEMMEbyHoopStatus() = default;
    CMsgEMMEbyHoopStatus(int32_t hoopType, int32_t movingStatus, int32_t posInHoopX,
                         int32_t posInHoopY, bool xSensorIsOk, bool ySensorIsOk, int32_t errorCode,
                         int32_t msgId)
        : m_hoopType(hoopType), m_movingStatus(movingStatus), m_posInHoopX(posInHoopX),
          m_posInHoopY(posInHoopY), m_xSensorIsOk(xSensorIsOk), m_ySensorIsOk(ySensorIsOk),
          m_errorCode(errorCode), m_msgId(msgId)
    {
    }

    int32_t getHoopType() const { return m_hoopType; }
    int32_t getMovingStatus() const { return m_movingStatus; }
    int32_t getPosInHoopX() const { return m_posInHoopX; }
    int32_t getPosInHoopY() const { return m_posInHoopY; }
    bool getXSensorIsOk() const { return m_xSensorIsOk; }
    bool getYSensorIsOk() const { return m_ySensorIsOk; }
    int32_t getErrorCode() const { return m_errorCode; }
    int32_t getMsgId() const { return m_msgId; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "HoopType", m_hoopType);
        SERI::declare(context, "MovingStatus", m_movingStatus);
        SERI::declare(context, "PosInHoopX", m_posInHoopX);
        SERI::declare(context, "PosInHoopY", m_posInHoopY);
        SERI::declare(context, "XSensorIsOk", m_xSensorIsOk);
        SERI::declare(context, "YSensorIsOk", m_ySensorIsOk);
        SERI::declare(context, "ErrorCode", m_errorCode);
        SERI::declare(context, "MsgId", m_msgId);
    }

private:
    int32_t m_hoopType = 0;
    int32_t m_movingStatus = 0;
    int32_t m_posInHoopX = 0;
    int32_t m_posInHoopY = 0;
    bool m_xSensorIsOk = false;
    bool m_ySensorIsOk = false;
    int32_t m_errorCode = 0;
    int32_t m_msgId = 0;
};

} // namespace EMMI
