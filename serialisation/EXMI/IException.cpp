/*
 * Keeps the count that decides how long a machine error lives. A new one starts at 0, so a holder
 * calls addRef before release, and the release that brings the count back to 0 deletes it.
 */
#include "serialisation/EXMI/IException.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace EXMI
{

IException::IException(int id, const char* text, int severity)
    : m_id(id), m_text(text != nullptr ? text : ""), m_severity(severity)
{
}

IException::~IException()
{
    TCSI_ASSERT_TEXT(OSSI::loadUnlocked(m_refCount) == 0, "exception destroyed while referenced");
}

void IException::addRef()
{
    OSSI::interlockedIncrement(m_refCount);
}

void IException::release()
{
    const uint16_t count = OSSI::interlockedDecrement(m_refCount);
    // The count is unsigned and 16 bits wide, so a release at 0 wraps to 0xFFFF and is caught
    // here.
    TCSI_ASSERT_TEXT(count != 0xFFFF, "exception released without a reference");
    if (count == 0)
        delete this;
}

uint16_t IException::getReferenceCount() const
{
    return OSSI::loadUnlocked(m_refCount);
}

} // namespace EXMI
