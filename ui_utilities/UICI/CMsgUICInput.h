// A text input for the user interface's script commands (CCmdUICInput). No component sends it:
// scripts do, with the generic message command.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <string>
#include <utility>

namespace UICI
{

class CMsgUICInput : public MSGI::TMessage<CMsgUICInput>
{
    MSGI_MESSAGE(CMsgUICInput, 8)

public:
    CMsgUICInput() = default;
    explicit CMsgUICInput(std::string text) : m_text(std::move(text)) {}

    const std::string& getText() const { return m_text; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Text", m_text);
    }

private:
    std::string m_text;
};

} // namespace UICI
