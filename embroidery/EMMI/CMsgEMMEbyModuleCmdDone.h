// The embroidery module's answer to a module command: its result and answer text.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>

namespace EMMI
{

// Brings back the outcome of a module command together with the number of the request it answers.
// CCmdEMMExecuteModuleCmd compares MsgId with its own request and takes Result as its outcome,
// without reading the text or the error code.
class CMsgEMMEbyModuleCmdDone : public MSGI::TMessage<CMsgEMMEbyModuleCmdDone>
{
    MSGI_MESSAGE(CMsgEMMEbyModuleCmdDone, 8)

public:
    CMsgEMMEbyModuleCmdDone() = default;
    CMsgEMMEbyModuleCmdDone(bool result, const std::string& data, int32_t errorCode, int32_t msgId)
        : m_result(result), m_data(data), m_errorCode(errorCode), m_msgId(msgId)
    {
    }

    bool getResult() const { return m_result; }
    // The reference points into this message, so a receiver that needs the text for longer must
    // copy it.
    const std::string& getData() const { return m_data; }
    int32_t getErrorCode() const { return m_errorCode; }
    int32_t getMsgId() const { return m_msgId; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Result", m_result);
        SERI::declare(context, "Data", m_data);
        SERI::declare(context, "ErrorCode", m_errorCode);
        SERI::declare(context, "MsgId", m_msgId);
    }

private:
    // False by default, so a message built without a result does not pass for a success.
    bool m_result = false;
    std::string m_data;
    int32_t m_errorCode = 0;
    int32_t m_msgId = 0;
};

} // namespace EMMI
