// A ring of the 32 most recently recorded names (text pointers, not copies), for post-mortem
// inspection. One process-wide object made on first use; any thread, under its own mutex.
#pragma once

#include "platform/oxf/OMOSMutex.h"

#include <cstdint>

namespace TCSI
{

class CRecentNames
{
public:
    static constexpr int kSlots = 32;

    static CRecentNames& getInstance();

    // name is not copied: it must outlive its slot.
    void record(const char* name);
    // The slot (write index - 1 - n) modulo 32; n outside 1 to 32 counts as 1.
    const char* get(short n);

    CRecentNames(const CRecentNames&) = delete;
    CRecentNames& operator=(const CRecentNames&) = delete;

private:
    CRecentNames();

    OMOSMutex m_mutex;
    const char* m_names[kSlots];
    uint16_t m_writeIndex = 0;
};

} // namespace TCSI
