/*
 * Stores, copies and merges parameters by sharing the objects themselves, so a change made through
 * one set shows in the others that hold the same object. Single objects of exactly this class are
 * allocated from a pool, larger derived ones from the heap.
 */
#include "parameters/PARI/CReadParamSet.h"

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "parameters/PARI/PARIAssert.h"

namespace PARI
{

namespace
{

CSmallObjectPool& readParamSetPool()
{
    // Created on first use and never deleted, so sets released during static destruction still
    // find their pool.
    static CSmallObjectPool* pool = new CSmallObjectPool(sizeof(CReadParamSet));
    return *pool;
}

} // namespace

CReadParamSet::CReadParamSet() = default;

CReadParamSet::CReadParamSet(const IParameterSet& other) : IParameterSet()
{
    IParameterSet::operator=(other);
    setObjectId(other.getObjectId());
}

// Goes through the constructor above so that the object id is taken over as well.
CReadParamSet::CReadParamSet(const CReadParamSet& other)
    : CReadParamSet(static_cast<const IParameterSet&>(other))
{
}

CReadParamSet& CReadParamSet::operator=(const IParameterSet& other)
{
    IParameterSet::operator=(other);
    return *this;
}

CReadParamSet& CReadParamSet::operator=(const CReadParamSet& other)
{
    IParameterSet::operator=(other);
    return *this;
}

// Classes derived from the set have another size; they are served by the general heap.
void* CReadParamSet::operator new(std::size_t size)
{
    return size == sizeof(CReadParamSet) ? readParamSetPool().allocate() : ::operator new(size);
}

// The size picks the same allocator as operator new did; the two tests must stay alike.
void CReadParamSet::operator delete(void* block, std::size_t size)
{
    if (size == sizeof(CReadParamSet))
    {
        readParamSetPool().deallocate(block);
    }
    else
    {
        ::operator delete(block);
    }
}

void CReadParamSet::addParameter(const CParameterHandle& parameter)
{
    PARI_ASSERT(!parameter.isNull());
    store(parameter.get());
}

void CReadParamSet::merge(const IParameterSet& other, IParameterSet& out)
{
    checkOperands(other, out);
    // The intersection is taken while this set still has its old contents. The union is built in a
    // separate set because unite reads this one.
    out.clear();
    intersection(other, out);
    CReadParamSet united;
    other.unite(*this, united);
    *this = united;
}

} // namespace PARI
