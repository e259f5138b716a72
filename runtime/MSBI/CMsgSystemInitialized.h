// The machine has booted; carries the welcome text the user interface shows.
#pragma once

#include "runtime/MSBI/CMsg.h"

#include <string>

namespace MSBI
{

class CMsgSystemInitialized : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSystemInitialized, 21)

public:
    // A null text gives an empty one.
    explicit CMsgSystemInitialized(const char* text) : m_text(text != nullptr ? text : "") {}

    const std::string& getText() const { return m_text; }

private:
    std::string m_text;
};

} // namespace MSBI
