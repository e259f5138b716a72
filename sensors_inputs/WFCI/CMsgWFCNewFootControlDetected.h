// A new wireless foot control was first seen pressed while pairing is required; ID names it.
// The system-mode logic of the user interface keeps the ID.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>
#include <utility>

namespace WFCI
{

class CMsgWFCNewFootControlDetected : public MSGI::TMessage<CMsgWFCNewFootControlDetected>
{
    MSGI_MESSAGE(CMsgWFCNewFootControlDetected, 8)

public:
    // A pairing packet's report: a receiver can send them in floods.
    bool isDroppable() const override { return true; }
    CMsgWFCNewFootControlDetected() = default;
    explicit CMsgWFCNewFootControlDetected(std::string id) : m_id(std::move(id)) {}

    const std::string& getID() const { return m_id; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "ID", m_id);
    }

private:
    std::string m_id;
};

} // namespace WFCI
