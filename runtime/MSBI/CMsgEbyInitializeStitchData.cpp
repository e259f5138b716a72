/*
 * Keeps stitch records in one flat buffer shared by counted CData handles. Construction starts the
 * count at 1, copies raise it, and the handle that lowers it to 0 frees the buffer. The mutex
 * guards the count, not the record bytes.
 */
#include "runtime/MSBI/CMsgEbyInitializeStitchData.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace MSBI
{

namespace
{
constexpr uint32_t s_stitchRecordSize = 3;
}

CMsgEbyInitializeStitchData::CData::CDataShared::CDataShared(uint32_t recordCount)
    : count(recordCount),
      records(new uint8_t[static_cast<size_t>(recordCount) * s_stitchRecordSize]())
{
}

CMsgEbyInitializeStitchData::CData::CDataShared::~CDataShared()
{
    delete[] records;
}

CMsgEbyInitializeStitchData::CData::CData(uint32_t count)
{
    TCSI_ASSERT(count > 0);
    m_shared = new CDataShared(count);
}

CMsgEbyInitializeStitchData::CData::CData(const CData& other) : m_shared(other.m_shared)
{
    CMutexGuard guard(m_shared->mutex);
    ++m_shared->refCount;
}

CMsgEbyInitializeStitchData::CData::~CData()
{
    bool last = false;
    {
        CMutexGuard guard(m_shared->mutex);
        last = --m_shared->refCount == 0;
    }
    // Deleted only after the guard's scope has ended, because the mutex is a member of the object
    // being destroyed.
    if (last)
        delete m_shared;
}

uint8_t CMsgEbyInitializeStitchData::CData::getByte(uint32_t index, uint32_t which) const
{
    TCSI_ASSERT(index < m_shared->count && which < s_stitchRecordSize);
    // Records lie end to end: index 2, which 1 reads byte 2 * 3 + 1 = 7.
    return m_shared->records[index * s_stitchRecordSize + which];
}

void CMsgEbyInitializeStitchData::CData::setByte(uint32_t index, uint32_t which, uint8_t value)
{
    TCSI_ASSERT(index < m_shared->count);
    m_shared->records[index * s_stitchRecordSize + which] = value;
}

} // namespace MSBI
