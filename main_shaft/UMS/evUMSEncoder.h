// An encoder edge crossed: the encoder position, the direction and the time stamp of the
// crossing. Every crossing gets its own event, taken from a fixed pool made at start-up, so
// queued crossings are never overwritten; an exhausted pool refuses the event (new gives null)
// and counts the refusal.
#pragma once

#include "platform/oxf/OMEvent.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace UMS
{

class CEncoderEventPool
{
public:
    // The one pool; sized on first use.
    static CEncoderEventPool& instance();

    void* allocate() noexcept;
    void release(void* slot) noexcept;

    const std::string& getName() const { return m_name; }
    uint32_t getCapacity() const;
    uint32_t getInUse() const;
    uint32_t getHighWaterMark() const;
    uint32_t getExhaustedCount() const;

private:
    CEncoderEventPool();
    struct Impl;
    Impl* m_impl;
    std::string m_name{"UMS_EncoderEvents"};
};

class evUMSEncoder : public OMEventOf<1601>
{
public:
    evUMSEncoder(long index, bool forward, uint64_t timeStamp)
        : m_index(index), m_forward(forward), m_timeStamp(timeStamp)
    {
    }

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* slot) noexcept;

    long getIndex() const { return m_index; }
    bool getForward() const { return m_forward; }
    uint64_t getTimeStamp() const { return m_timeStamp; }

private:
    long m_index;
    bool m_forward;
    uint64_t m_timeStamp;
};

} // namespace UMS
