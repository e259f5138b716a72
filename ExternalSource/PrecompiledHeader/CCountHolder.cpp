#include "ExternalSource/PrecompiledHeader/CCountHolder.h"

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

uint16_t CCountHolder::addRef()
{
    return OSSI::interlockedIncrement(refCount);
}

bool CCountHolder::release()
{
    if (dumbPointer != nullptr)
        return OSSI::interlockedDecrement(refCount) == 0;
    TCSI_ASSERT(refCount == 0);
    return true;
}

uint16_t CCountHolder::getRefCount() const
{
    return OSSI::loadUnlocked(refCount);
}

CMemoryPool& CCountHolder::getMemoryPool()
{
    // Made on first use and never destroyed: counted pointers in static objects may release
    // their holders after every other static is gone.
    static CMemoryPool* pool = new CMemoryPool(kPoolBlocks, sizeof(CCountHolder), "CCountHolder");
    return *pool;
}

void* CCountHolder::operator new(std::size_t size)
{
    TCSI_ASSERT(size == sizeof(CCountHolder));
    return getMemoryPool().allocate();
}

void CCountHolder::operator delete(void* block)
{
    getMemoryPool().deallocate(block);
}
