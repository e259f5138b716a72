/*
 * Backs the event's new and delete with a free list threaded through a fixed array of slots.
 * Construction links every slot into the list, allocate pops its head and release pushes the slot
 * back, so the slot freed last is reused first. One mutex guards the list and its counters.
 */
#include "main_shaft/UMS/evUMSEncoder.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <mutex>
#include <new>
#include <vector>

namespace UMS
{

constexpr uint32_t kEncoderPoolSize = 512;
// A free slot keeps its link in the bytes a live event occupies, so the link is valid only while
// the slot is on the list.
union CEncoderEventSlot
{
    alignas(evUMSEncoder) unsigned char bytes[sizeof(evUMSEncoder)];
    CEncoderEventSlot* next;
};

struct CEncoderEventPool::Impl
{
    std::mutex mutex;
    // Must keep its size: the free list and live events point into it.
    std::vector<CEncoderEventSlot> slots{kEncoderPoolSize};
    CEncoderEventSlot* free = nullptr;
    uint32_t inUse = 0;
    uint32_t highWater = 0;
    uint32_t exhausted = 0;
};

CEncoderEventPool& CEncoderEventPool::instance()
{
    static CEncoderEventPool pool;
    return pool;
}

CEncoderEventPool::CEncoderEventPool() : m_impl(new Impl)
{
    for (CEncoderEventSlot& slot : m_impl->slots)
    {
        slot.next = m_impl->free;
        m_impl->free = &slot;
    }
}

void* CEncoderEventPool::allocate() noexcept
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    CEncoderEventSlot* slot = m_impl->free;
    if (slot == nullptr)
    {
        ++m_impl->exhausted;
        return nullptr;
    }
    m_impl->free = slot->next;
    // With 3 in use and a mark of 3, the next allocation raises both to 4; a release lowers only
    // inUse.
    if (++m_impl->inUse > m_impl->highWater)
    {
        m_impl->highWater = m_impl->inUse;
    }
    return slot;
}

void CEncoderEventPool::release(void* p) noexcept
{
    if (p == nullptr)
    {
        return;
    }
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    CEncoderEventSlot* slot = static_cast<CEncoderEventSlot*>(p);
    slot->next = m_impl->free;
    m_impl->free = slot;
    --m_impl->inUse;
}

uint32_t CEncoderEventPool::getCapacity() const
{
    return kEncoderPoolSize;
}
uint32_t CEncoderEventPool::getInUse() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->inUse;
}
uint32_t CEncoderEventPool::getHighWaterMark() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->highWater;
}
uint32_t CEncoderEventPool::getExhaustedCount() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->exhausted;
}

// Because this is noexcept, a null return makes the new expression skip the constructor and yield
// null.
void* evUMSEncoder::operator new(std::size_t size) noexcept
{
    TCSI_ASSERT(size <= sizeof(CEncoderEventSlot));
    return CEncoderEventPool::instance().allocate();
}

void evUMSEncoder::operator delete(void* slot) noexcept
{
    CEncoderEventPool::instance().release(slot);
}

} // namespace UMS
