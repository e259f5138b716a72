#include "runtime/MSBI/CMsgUIMessageBox.h"

#include "runtime/OSSI/IOSServiceMGR.h"

namespace MSBI
{

namespace
{
int32_t s_messageBoxCounter = 0;
}

CMsgUIMessageBox::CMsgUIMessageBox(const char* text, const char* secondText)
    : m_number(OSSI::interlockedIncrement32(s_messageBoxCounter)),
      m_text(text != nullptr ? text : ""), m_secondText(secondText != nullptr ? secondText : "")
{
}

} // namespace MSBI
