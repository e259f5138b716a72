// A message box for the user interface. Every box takes the next number of one process-wide
// counter (1 for the first box of a run); the answer carries the same number.
#pragma once

#include "runtime/MSBI/CMsg.h"

#include <cstdint>
#include <string>

namespace MSBI
{

class CMsgUIMessageBox : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgUIMessageBox, 45)

public:
    // Null texts give empty ones. The second text, when not empty, is shown as the thumbnail.
    CMsgUIMessageBox(const char* text, const char* secondText);

    int32_t getType() const { return m_type; }
    int32_t getNumber() const { return m_number; }
    const std::string& getText() const { return m_text; }
    const std::string& getSecondText() const { return m_secondText; }

private:
    int32_t m_type = 0;
    int32_t m_number;
    std::string m_text;
    std::string m_secondText;
};

} // namespace MSBI
