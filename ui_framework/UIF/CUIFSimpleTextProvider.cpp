/*
 * Keeps one text pointer and a flag, set only where a copy was allocated, that tells the
 * destructor to free it.
 */
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"

#include <cstring>

namespace UIF
{

CUIFSimpleTextProvider::CUIFSimpleTextProvider(const char* text, bool copy)
{
    if (!copy)
    {
        m_text = text;
        return;
    }
    if (text && *text)
    {
        // Counts the terminator: "abc" takes 4 bytes.
        const std::size_t length = std::strlen(text) + 1;
        char* owned = new char[length];
        std::memcpy(owned, text, length);
        m_text = owned;
        m_owned = true;
    }
}

CUIFSimpleTextProvider::~CUIFSimpleTextProvider()
{
    if (m_owned)
        delete[] m_text;
}

} // namespace UIF
