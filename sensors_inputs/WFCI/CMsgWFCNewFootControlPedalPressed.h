// A pairing candidate passed the pairing measurement; ID holds the foot control's five
// unique-id bytes. In the pairing sub-mode the system-mode logic answers with
// CMsgWFCAcceptNewFootControl for the same ID.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>
#include <utility>

namespace WFCI
{

class CMsgWFCNewFootControlPedalPressed : public MSGI::TMessage<CMsgWFCNewFootControlPedalPressed>
{
    MSGI_MESSAGE(CMsgWFCNewFootControlPedalPressed, 8)

public:
    // A pairing packet's report: a receiver can send them in floods.
    bool isDroppable() const override { return true; }
    CMsgWFCNewFootControlPedalPressed() = default;
    explicit CMsgWFCNewFootControlPedalPressed(std::string id) : m_id(std::move(id)) {}

    const std::string& getID() const { return m_id; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "ID", m_id);
    }

private:
    std::string m_id;
};

} // namespace WFCI
