/*
 * Simulates a serial device between the machine software and the emulator. Written bytes go into a
 * ring that take empties, and answer pushes bytes into a linear buffer that read drains; a read
 * that finds too few bytes stays pending for a later push. Each stream has its own mutex and holds
 * it while it calls the device callback, so a callback must not call a locking method of the same
 * stream on that thread.
 */
#include "emulator/PFE/CUartOutputPoint.h"

#include "emulator/PFE/PFETraceZone.h"
#include "io/IOPI/IUartDeviceCB.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstring>

namespace PFE
{

// Stores what fits and returns that number, so the caller has to offer the rest again. The
// callback and onWritten are called even when the ring was full and nothing was taken.
int CUartOutputPoint::CStreamWriter::write(const char* data, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (data == nullptr || length <= 0)
    {
        return 0;
    }
    // One byte of the ring stays free: full and empty must differ.
    const uint32_t used = (m_writeIndex - m_takeIndex) & (kBufferSize - 1);
    const int room = static_cast<int>(kBufferSize - 1 - used);
    const int taken = std::min(length, room);
    for (int i = 0; i < taken; ++i)
    {
        m_ring[m_writeIndex] = data[i];
        m_writeIndex = (m_writeIndex + 1) & (kBufferSize - 1);
    }
    if (IOPI::IUartDeviceCB* callback = m_point.getCallback())
    {
        callback->onDataSent();
    }
    m_point.onWritten(taken);
    return taken;
}

// Takes no lock itself, so it can run inside onWritten, where write already holds the mutex;
// locking it again there would deadlock. The caller must not ask for more bytes than are stored.
void CUartOutputPoint::CStreamWriter::take(char* buffer, int length)
{
    for (int i = 0; i < length; ++i)
    {
        TCSI_ASSERT_TEXT(m_takeIndex != m_writeIndex, "UART device takes more than was written");
        buffer[i] = m_ring[m_takeIndex];
        m_takeIndex = (m_takeIndex + 1) & (kBufferSize - 1);
    }
}

void CUartOutputPoint::CStreamWriter::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_takeIndex = 0;
    m_writeIndex = 0;
}

uint32_t CUartOutputPoint::CStreamReader::read(char* buffer, uint32_t length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    uint32_t copied = 0;
    // A length of 0 counts as complete at once and still triggers the callback.
    while (copied < length && m_readIndex < m_fillIndex)
    {
        buffer[copied++] = m_buffer[m_readIndex++];
    }
    if (copied == length)
    {
        if (IOPI::IUartDeviceCB* callback = m_point.getCallback())
        {
            callback->onDataReceived();
        }
        if (m_readIndex == m_fillIndex)
        {
            m_readIndex = 0;
            m_fillIndex = 0;
        }
        return length;
    }
    // The caller's buffer is kept by pointer and filled later by push, so it must stay valid until
    // the read completes or reset drops it. The return value is only the part copied so far.
    m_pendingBuffer = buffer;
    m_delivered = copied;
    m_requested = length;
    m_pending = true;
    return copied;
}

int CUartOutputPoint::CStreamReader::push(const char* data, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (data == nullptr || length <= 0)
    {
        return 0;
    }
    // Only the space behind the fill index counts; bytes already read free no room until the
    // buffer is drained and both indexes go back to 0. At fill index 4000, a push of 200 bytes
    // stores 96 and reports 104 as cut.
    const int room = static_cast<int>(kBufferSize - m_fillIndex);
    const int taken = std::min(length, room);
    std::memcpy(m_buffer.data() + m_fillIndex, data, static_cast<std::size_t>(taken));
    m_fillIndex += static_cast<uint32_t>(taken);
    if (taken < length)
    {
        tracePFE(TCSI::eError, "UART point " + m_point.getQualifiedName() + ": " +
                                   std::to_string(length - taken) + " of " +
                                   std::to_string(length) +
                                   " answer bytes cut at the end of the 4096-byte buffer");
        if (IOPI::IUartDeviceCB* callback = m_point.getCallback())
        {
            callback->onUartError(kOverflowError);
        }
    }
    if (m_pending)
    {
        if (static_cast<uint32_t>(length) == m_requested)
        {
            // Copying goes on at m_delivered, behind the bytes that read has already handed over.
            while (m_delivered < m_requested && m_readIndex < m_fillIndex)
            {
                m_pendingBuffer[m_delivered++] = m_buffer[m_readIndex++];
            }
            if (m_delivered == m_requested)
            {
                m_pending = false;
                m_delivered = 0;
                if (IOPI::IUartDeviceCB* callback = m_point.getCallback())
                {
                    callback->onDataReceived();
                }
            }
            if (m_readIndex == m_fillIndex)
            {
                m_readIndex = 0;
                m_fillIndex = 0;
            }
        }
        else
        {
            m_pending = false;
        }
    }
    return taken;
}

// Drops buffered bytes and a pending read without calling the device callback. The inner block
// releases the mutex before onReaderReset, so that handler may use the reader again.
void CUartOutputPoint::CStreamReader::reset()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_readIndex = 0;
        m_fillIndex = 0;
        m_delivered = 0;
        m_requested = 0;
        m_pending = false;
    }
    m_point.onReaderReset();
}

uint32_t CUartOutputPoint::CStreamReader::getBuffered()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fillIndex - m_readIndex;
}

// Both streams are emptied first, so no old bytes or pending read remain for the next use.
bool CUartOutputPoint::deactivate()
{
    m_reader.reset();
    m_writer.clear();
    return m_point.deactivate();
}

// Null switches notifications off: the streams fetch the pointer once for each call and test that
// copy.
bool CUartOutputPoint::setUartDeviceCB(IOPI::IUartDeviceCB* callback)
{
    m_callback.store(callback);
    return true;
}

void CUartOutputPoint::registerIOPoint()
{
    m_point.registerPoint(*this, static_cast<IOPI::IUartDevice*>(this));
    CExpression::registerIOPoint();
}

// The number of bytes taken is ignored here; push itself reports an overflow by trace and
// onUartError.
void CUartOutputPoint::answer(const std::string& bytes)
{
    (void)m_reader.push(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace PFE
