/*
 * Overwrites the oldest of its name pointers once the ring is full; m_writeIndex is the slot that
 * the next record will fill.
 */
#include "serialisation/TCSI/CRecentNames.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>
#include <mutex>

namespace TCSI
{

namespace
{

std::atomic<bool> recentNamesCreated{false};

} // namespace

CRecentNames::CRecentNames()
{
    // A second creation is a broken invariant.
    TCSI_ASSERT(!recentNamesCreated.exchange(true));
    // Gives slots not yet recorded a readable text instead of an uninitialised pointer.
    for (const char*& name : m_names)
        name = "Undefined";
}

CRecentNames& CRecentNames::getInstance()
{
    static CRecentNames instance;
    return instance;
}

void CRecentNames::record(const char* name)
{
    std::lock_guard<OMOSMutex> guard(m_mutex);
    m_names[m_writeIndex] = name;
    m_writeIndex = static_cast<uint16_t>((m_writeIndex + 1) % kSlots);
}

const char* CRecentNames::get(short n)
{
    if (n < 1 || n > kSlots)
        n = 1;
    std::lock_guard<OMOSMutex> guard(m_mutex);
    // With m_writeIndex 5, n = 1 gives slot 3 and n = 32 gives -28, which the added kSlots turns
    // into slot 4.
    const int slot = ((m_writeIndex - 1 - n) % kSlots + kSlots) % kSlots;
    return m_names[slot];
}

} // namespace TCSI
