// The base of every design iterator: an intrusive reference count, not atomic, because
// iterators are used on the one thread that made them. A new iterator has count 0; the release
// that brings it to 0 destroys it, and a release at 0 is a broken invariant.
#pragma once

#include <cstdint>

namespace UEPI
{

class IRCIterator
{
public:
    void addRef() { ++m_refCount; }
    void release();
    int32_t getRefCount() const { return m_refCount; }

protected:
    virtual ~IRCIterator() = default;
    // Deletes the iterator.
    virtual void destroy() = 0;

private:
    int32_t m_refCount = 0;
};

} // namespace UEPI
