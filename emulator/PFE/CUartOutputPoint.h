// The base of the emulated serial devices: the machine software sees an IOPI::IUartDevice with a
// byte stream each way; the device (a subclass) takes each command from the writer in its hook
// onWritten, inside the machine software's write, and pushes its answer into the reader.
//
// The writer is a 4096-byte ring; a write takes at most what fits and says how much it took.
// The reader holds at most 4096 unread bytes: a push that would go beyond is cut there, and the
// cut is reported to the UART callback's onUartError and traced. A read shorter than asked stays
// pending and is completed by a push of exactly the missing length; a push of another length
// drops the request and keeps the bytes for the next read.
//
// Locks, always in this order: the writer's mutex (held through a write and its hook), the
// graph's propagation mutex, the reader's mutex (held through a read or a push). A device may
// push from its hook and from a propagation, never the other way round.
#pragma once

#include "emulator/PFE/CExpression.h"
#include "emulator/PFE/CIOPoint.h"
#include "io/IOPI/IStreamReader.h"
#include "io/IOPI/IStreamWriter.h"
#include "io/IOPI/IUartDevice.h"
#include "io/IOPI/IUartDeviceCB.h"

#include <array>
#include <atomic>
#include <mutex>

namespace PFE
{

class CUartOutputPoint : public CExpression, public IOPI::IUartDevice
{
public:
    static constexpr uint32_t kBufferSize = 4096;
    // The code onUartError carries when an answer was cut at the end of the reader's buffer.
    static constexpr int kOverflowError = IOPI::IUartDeviceCB::eError_BufferOverflow;

    // Machine software to device.
    class CStreamWriter : public IOPI::IStreamWriter
    {
    public:
        explicit CStreamWriter(CUartOutputPoint& point) : m_point(point) {}
        int getErrorState() override { return 0; }
        bool isReady() override { return true; }
        void control(int32_t, int32_t) override {}
        int write(const char* data, int length) override;

        // Device side: copies length written bytes out; more than were written is a broken
        // invariant. Called from the hook, with the writer's mutex held.
        void take(char* buffer, int length);
        void clear();

    private:
        CUartOutputPoint& m_point;
        std::mutex m_mutex;
        std::array<char, kBufferSize> m_ring{};
        uint32_t m_takeIndex = 0;
        uint32_t m_writeIndex = 0;
    };

    // Device to machine software.
    class CStreamReader : public IOPI::IStreamReader
    {
    public:
        explicit CStreamReader(CUartOutputPoint& point) : m_point(point) {}
        int getErrorState() override { return 0; }
        bool isReady() override { return true; }
        uint32_t read(char* buffer, uint32_t length) override;
        void control(int32_t, int32_t) override {}

        // Device side: appends an answer; the bytes taken (fewer when the buffer is full).
        int push(const char* data, int length);
        void reset();
        uint32_t getBuffered();

    private:
        CUartOutputPoint& m_point;
        std::mutex m_mutex;
        std::array<char, kBufferSize> m_buffer{};
        uint32_t m_readIndex = 0;
        uint32_t m_fillIndex = 0;
        char* m_pendingBuffer = nullptr;
        uint32_t m_delivered = 0;
        uint32_t m_requested = 0;
        bool m_pending = false;
    };

    using CExpression::getName;

    bool deactivate() override;
    bool activate() override { return m_point.activate(); }
    bool open() override { return m_point.open(); }
    uint32_t getRangeMax() override { return m_point.getRangeMax(); }
    uint32_t getRangeMin() override { return m_point.getRangeMin(); }
    IOPI::IStreamReader* getStreamReader() override { return &m_reader; }
    IOPI::IStreamWriter* getStreamWriter() override { return &m_writer; }
    bool setUartDeviceCB(IOPI::IUartDeviceCB* callback) override;
    bool configure(const IOPI::CUartSettings*) override { return true; }

    void resolveOperands() override { m_point.readPointAttributes(*this); }
    void registerIOPoint() override;
    double calculate() override { return 0.0; }

    CStreamWriter& writer() { return m_writer; }
    CStreamReader& reader() { return m_reader; }

protected:
    CUartOutputPoint() : m_writer(*this), m_reader(*this) {}

    // The device's command processor: length bytes were written (the writer's mutex is held).
    virtual void onWritten(int length) { (void)length; }
    // The reader was reset (deactivate).
    virtual void onReaderReset() {}

    // The answer in one push.
    void answer(const std::string& bytes);
    IOPI::IUartDeviceCB* getCallback() const { return m_callback.load(); }

private:
    CNumericIOPoint m_point;
    CStreamWriter m_writer;
    CStreamReader m_reader;
    std::atomic<IOPI::IUartDeviceCB*> m_callback{nullptr};
};

} // namespace PFE
