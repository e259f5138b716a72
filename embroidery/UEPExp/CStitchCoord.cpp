/*
 * Hands out node memory from one shared pool and counts the allocations; once a check has found a
 * fatal error, the refusal flag is not reset here and further allocations yield null.
 */
#include "embroidery/UEPExp/CStitchCoord.h"

#include "serialisation/EXMI/IExmMGR.h"

namespace UEPExp
{

namespace
{
unsigned s_allocations = 0;
bool s_outOfMemory = false;
} // namespace

CSmallObjectPool& CStitchCoord::getSmallObjectPool()
{
    // The pool is made on first use and not deleted, so nodes freed during static destruction
    // still find it.
    static CSmallObjectPool* pool = new CSmallObjectPool(sizeof(CStitchCoord), "CStitchCoord");
    return *pool;
}

void* CStitchCoord::operator new(std::size_t size) noexcept
{
    TCSI_ASSERT(size == sizeof(CStitchCoord));
    noteStructureChange();
    ++s_allocations;
    if (!s_outOfMemory && s_allocations > 1000)
    {
        s_allocations = 0;
        EXMI::IExmMGR* exm = EXMI::IExmMGR::findInstance();
        if (exm != nullptr && exm->hasFatalError())
            s_outOfMemory = true;
    }
    if (s_outOfMemory)
        return nullptr;
    return getSmallObjectPool().allocate();
}

void CStitchCoord::operator delete(void* block)
{
    noteStructureChange();
    getSmallObjectPool().deallocate(block);
}

bool CStitchCoord::isOutOfMemory()
{
    return s_outOfMemory;
}

} // namespace UEPExp
