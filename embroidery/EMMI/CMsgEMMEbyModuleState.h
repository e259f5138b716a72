// The embroidery module's state: whether the request was carried out and its state bits.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace EMMI
{

class CMsgEMMEbyModuleState : public MSGI::TMessage<CMsgEMMEbyModuleState>
{
    MSGI_MESSAGE(CMsgEMMEbyModuleState, 8)

public:
    CMsgEMMEbyModuleState() = default;
    CMsgEMMEbyModuleState(bool cmdDone, uint16_t state, int32_t errorCode, int32_t msgId)
        : m_cmdDone(cmdDone), m_state(state), m_errorCode(errorCode), m_msgId(msgId)
    {
    }

    bool getCmdDone() const { return m_cmdDone; }
    uint16_t getState() const { return m_state; }

    // The module is calibrated when both state bits 9 and 10 are set.
    bool isCalibrated() const { return isStateBitSet(9) && isStateBitSet(10); }
    // One bit of "State"; the module gives meaning to bits 3, 4 and 6 to 10.
    bool isStateBitSet(unsigned bit) const { return bit < 16 && ((m_state >> bit) & 1u) != 0; }
    int32_t getErrorCode() const { return m_errorCode; }
    int32_t getMsgId() const { return m_msgId; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "CmdDone", m_cmdDone);
        SERI::declare(context, "State", m_state);
        SERI::declare(context, "ErrorCode", m_errorCode);
        SERI::declare(context, "MsgId", m_msgId);
    }

private:
    bool m_cmdDone = false;
    uint16_t m_state = 0;
    int32_t m_errorCode = 0;
    int32_t m_msgId = 0;
};

} // namespace EMMI
