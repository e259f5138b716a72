// Asks the user interface to show a message box of a kind (BoxType) with a text, or with an
// "htm://" link to a help page. The serial number the sender's send returns is the box's id, by
// which a close request names the box and its result answers. Every message comes from the heap
// (the class has no pool).
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>
#include <utility>

namespace UICI
{

class CMsgUICMessageBoxShow : public MSGI::TMessage<CMsgUICMessageBoxShow>
{
    MSGI_MESSAGE(CMsgUICMessageBoxShow, 0)

public:
    CMsgUICMessageBoxShow() = default;
    CMsgUICMessageBoxShow(int32_t boxType, std::string text)
        : m_boxType(boxType), m_text(std::move(text))
    {
    }

    int32_t getBoxType() const { return m_boxType; }
    const std::string& getText() const { return m_text; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "BoxType", m_boxType);
        SERI::declare(context, "Text", m_text);
    }

private:
    int32_t m_boxType = 0;
    std::string m_text;
};

} // namespace UICI
