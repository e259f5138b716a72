// The embroidery module's report that it parked.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace EMMI
{

// Reports a park request's outcome with a success flag, an error code and the number of the
// request answered. CmdDone starts as false, so a default-built report claims no finished park.
// Unlike the hoop status and move reports, it does not set the second TMessage argument and has no
// last message to reset.
class CMsgEMMEbyModuleParked : public MSGI::TMessage<CMsgEMMEbyModuleParked>
{
    MSGI_MESSAGE(CMsgEMMEbyModuleParked, 8)

public:
    CMsgEMMEbyModuleParked() = default;
    CMsgEMMEbyModuleParked(bool cmdDone, int32_t errorCode, int32_t msgId)
        : m_cmdDone(cmdDone), m_errorCode(errorCode), m_msgId(msgId)
    {
    }

    bool getCmdDone() const { return m_cmdDone; }
    int32_t getErrorCode() const { return m_errorCode; }
    int32_t getMsgId() const { return m_msgId; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "CmdDone", m_cmdDone);
        SERI::declare(context, "ErrorCode", m_errorCode);
        SERI::declare(context, "MsgId", m_msgId);
    }

private:
    bool m_cmdDone = false;
    int32_t m_errorCode = 0;
    int32_t m_msgId = 0;
};

} // namespace EMMI
