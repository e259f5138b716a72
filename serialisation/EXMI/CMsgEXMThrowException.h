// A typed message through which any sender (a script's message command, mostly) throws an
// information exception: on delivery, the exception manager receives a CTAV_Info with the
// message's id, severity and text, and then the message goes to its receivers as usual.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>

namespace EXMI
{

class CMsgEXMThrowException : public MSGI::TMessage<CMsgEXMThrowException>
{
    MSGI_MESSAGE(CMsgEXMThrowException, 8)

public:
    CMsgEXMThrowException() = default;
    CMsgEXMThrowException(int32_t id, int32_t severity, const std::string& info)
        : m_id(id), m_severity(severity), m_info(info)
    {
    }

    int32_t getID() const { return m_id; }
    int32_t getSeverity() const { return m_severity; }
    const std::string& getInfo() const { return m_info; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "ID", m_id);
        SERI::declare(context, "Severity", m_severity);
        SERI::declare(context, "Info", m_info);
    }

    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

private:
    int32_t m_id = 0;
    int32_t m_severity = 0;
    std::string m_info;
};

} // namespace EXMI
