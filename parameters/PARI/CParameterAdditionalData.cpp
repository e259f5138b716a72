#include "parameters/PARI/CParameterAdditionalData.h"

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "parameters/PARI/PARIAssert.h"

#include <algorithm>

namespace PARI
{

namespace
{

CMemoryPool& additionalDataPool()
{
    static CMemoryPool* pool =
        new CMemoryPool(CParameterAdditionalData::POOL_SIZE, sizeof(CParameterAdditionalData),
                        "CParameterAdditionalData");
    return *pool;
}

[[maybe_unused]] const CMemoryPool& additionalDataPoolAtStart = additionalDataPool();

} // namespace

CParameterAdditionalData::CParameterAdditionalData(const CParameterAdditionalData& other)
    : m_dynamicMax(other.m_dynamicMax), m_dynamicMin(other.m_dynamicMin)
{
}

CParameterAdditionalData& CParameterAdditionalData::operator=(const CParameterAdditionalData& other)
{
    if (&other != this)
    {
        m_dynamicMax = other.m_dynamicMax;
        m_dynamicMin = other.m_dynamicMin;
    }
    return *this;
}

CParameterAdditionalData::~CParameterAdditionalData()
{
    m_observers.clear();
    m_clampedTemp.release();
    m_dynamicMin.release();
    m_dynamicMax.release();
}

void* CParameterAdditionalData::operator new(std::size_t size)
{
    PARI_ASSERT(size == sizeof(CParameterAdditionalData));
    return additionalDataPool().allocate();
}

void CParameterAdditionalData::operator delete(void* block)
{
    additionalDataPool().deallocate(block);
}

void CParameterAdditionalData::notify(CParameter* parameter)
{
    // A copy, so that an observer may add or remove observers while it is told.
    const std::vector<CParameter::CParameterCB*> observers = m_observers;
    for (CParameter::CParameterCB* observer : observers)
    {
        // An observer removed by an earlier one in this round is not told any more.
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
        {
            observer->parameterChanged(parameter);
        }
    }
}

void CParameterAdditionalData::addObserver(CParameter::CParameterCB* callback)
{
    if (callback &&
        std::find(m_observers.begin(), m_observers.end(), callback) == m_observers.end())
    {
        m_observers.push_back(callback);
    }
}

void CParameterAdditionalData::removeObserver(CParameter::CParameterCB* callback)
{
    if (callback)
    {
        m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), callback),
                          m_observers.end());
    }
}

} // namespace PARI
