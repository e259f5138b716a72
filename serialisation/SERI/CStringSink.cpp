/*
 * Appends first, then signals the callback by the string's total size.
 */
#include "serialisation/SERI/CStringSink.h"

namespace SERI
{

void CStringSink::append(const char* data, std::size_t length, bool notify)
{
    if (length == 0 || m_target == nullptr)
        return;
    m_target->append(data, length);
    // A string left this long signals again at the next notifying append.
    if (notify && m_callback != nullptr && !m_busy &&
        m_target->size() >= static_cast<std::size_t>(m_threshold))
    {
        m_busy = true;
        m_callback->onBufferFull();
        m_busy = false;
    }
}

} // namespace SERI
