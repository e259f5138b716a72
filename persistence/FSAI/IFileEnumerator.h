// A walk over the entries of a folder (or the members of a container) that match a pattern.
// Held through RcHandle: the intrusive 16-bit count starts at 0 and changes through the
// operating-system services' atomic operations, and the release that reaches 0 deletes the
// enumerator. One thread at a time walks it; handles may be copied across threads.
#pragma once

#include "persistence/FSAI/CFileInfo.h"

#include <cstdint>

namespace FSAI
{

class IFileEnumerator
{
public:
    IFileEnumerator() = default;
    virtual ~IFileEnumerator() = default;
    IFileEnumerator(const IFileEnumerator&) = delete;
    IFileEnumerator& operator=(const IFileEnumerator&) = delete;

    // The next entry, and the walk moves on; an empty entry once there are no more.
    virtual CFileInfo getNext() = 0;
    virtual bool hasMore() = 0;

    // The same, into an entry the caller holds.
    void getNext(CFileInfo& out) { out = getNext(); }

    void addRef() const;
    void release() const;

private:
    mutable uint16_t m_refCount = 0;
};

} // namespace FSAI
