// The script output message: a line of text that a running script reports (its trace commands,
// the parameter trace command), tagged with the number of the session that produced it. Every
// receiver gets the output of every session; a script runner of the user interface keeps only
// the messages of the session it runs and shows their text.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>

namespace CMDI
{

class CMsgCMDOutput : public MSGI::TMessage<CMsgCMDOutput>
{
    MSGI_MESSAGE(CMsgCMDOutput, 32)

public:
    CMsgCMDOutput() = default;
    CMsgCMDOutput(int32_t sessionId, const std::string& text) : m_sessionId(sessionId), m_text(text)
    {
    }

    int32_t getSessionId() const { return m_sessionId; }
    const std::string& getText() const { return m_text; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "SessionId", m_sessionId);
        SERI::declare(context, "Text", m_text);
    }

private:
    int32_t m_sessionId = 0;
    std::string m_text;
};

} // namespace CMDI
