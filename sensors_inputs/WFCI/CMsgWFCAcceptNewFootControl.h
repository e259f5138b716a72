// The system-mode logic's answer to a pairing candidate: pair the foot control of ID (Accept)
// or not.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>
#include <utility>

namespace WFCI
{

class CMsgWFCAcceptNewFootControl : public MSGI::TMessage<CMsgWFCAcceptNewFootControl>
{
    MSGI_MESSAGE(CMsgWFCAcceptNewFootControl, 8)

public:
    CMsgWFCAcceptNewFootControl() = default;
    CMsgWFCAcceptNewFootControl(std::string id, bool accept) : m_id(std::move(id)), m_accept(accept)
    {
    }

    const std::string& getID() const { return m_id; }
    bool getAccept() const { return m_accept; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "ID", m_id);
        SERI::declare(context, "Accept", m_accept);
    }

private:
    std::string m_id;
    bool m_accept = false;
};

} // namespace WFCI
