// An in-memory serial-protocol manager for the monitor link's tests (the machine installs
// none): each opened channel keeps the last message delivered to it for its client's reader and
// records every message its client's writers flush. The test plays the monitor: it delivers
// requests, reads the answers, and reports sends and failures when it chooses.
#pragma once

#include "io/SPDI/IProtokollCB.h"
#include "io/SPDI/IProtokollChannel.h"
#include "io/SPDI/ISerialProtokollMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace TCSTest
{

// Keeps both directions of each channel in memory strings. The test's deliver stores a message and
// calls the callback, whose client then asks for a reader; going the other way, a client's writer
// collects values and each flush queues them as one entry for takeSent. The manager owns the
// channels by number, hands out plain pointers to them and notes which numbers were released. Each
// channel's mutex guards its message and queue, the manager's guards its map and release list,
// since client and test may run on different threads. A channel pointer, and any writer made from
// it, is usable only until the channel is released.
class CMemoryChannel : public SPDI::IProtokollChannel
{
public:
    CMemoryChannel(uint8_t number, SPDI::IProtokollCB* callback)
        : m_number(number), m_callback(callback)
    {
    }

    uint8_t getChannelNumber() const override { return m_number; }
    void getReader(RcPtr<BTI::ITypedReader>& out) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The stored message stays in place, so every reader starts at the first byte of the
        // latest delivery; before any delivery it gets zero bytes.
        out = RcPtr<BTI::ITypedReader>(new CReader(m_received));
    }
    void getWriter(RcPtr<BTI::ITypedWriter>& out) override
    {
        out = RcPtr<BTI::ITypedWriter>(new CWriter(*this));
    }

    // The monitor's side.
    void deliver(const std::string& bytes)
    {
        {
            // The inner block ends the lock before the callback runs. A client that calls
            // getReader from inside onReceived takes this same non-recursive mutex and would
            // otherwise block forever. A second delivery replaces the first, read or not.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received = bytes;
        }
        m_callback->onReceived();
    }
    void reportSent() { m_callback->onSent(); }
    void reportFailure() { m_callback->onConnectionFailed(); }
    std::vector<std::string> takeSent()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Leaves the queue empty, so the next call returns only messages flushed after this one.
        return std::exchange(m_sent, {});
    }
    SPDI::IProtokollCB* getCallback() const { return m_callback; }

private:
    // A reader over its own copy of the message.
    struct CCopy
    {
        explicit CCopy(std::string bytes) : bytes(std::move(bytes)) {}
        std::string bytes;
    };
    // Base classes are built in the order listed: CCopy must stand first, so that its string
    // exists before the binary reader is given a pointer into it.
    class CReader : private CCopy, public SERI::CBinaryBufferReader
    {
    public:
        explicit CReader(const std::string& bytes)
            : CCopy(bytes), SERI::CBinaryBufferReader(CCopy::bytes.data(),
                                                      static_cast<int>(CCopy::bytes.size()))
        {
        }
    };
    // A writer whose flush hands what was written since as one message; the values are laid
    // out by a binary writer inside (whose own flushes only move its staging buffer).
    class CWriter : public BTI::ITypedWriter
    {
    public:
        explicit CWriter(CMemoryChannel& channel) : m_channel(channel), m_inner(&m_bytes) {}
        void flush() override
        {
            // Brings staged bytes into m_bytes first; without this the queued message would lack
            // them. The exchange then empties m_bytes for the next message. A flush with nothing
            // written still queues an empty message.
            m_inner.flush();
            std::lock_guard<std::mutex> lock(m_channel.m_mutex);
            m_channel.m_sent.push_back(std::exchange(m_bytes, {}));
        }
        int getCurrentPos() override { return m_inner.getCurrentPos(); }
        bool isOk() override { return m_inner.isOk(); }
        using BTI::ITypedWriter::write;
        ITypedWriter& write(char v) override { return put(v); }
        ITypedWriter& write(const char* v) override { return put(v); }
        ITypedWriter& write(const BTI::CByteArray& v) override { return put(v); }
        ITypedWriter& write(uint16_t v) override { return put(v); }
        ITypedWriter& write(uint32_t v) override { return put(v); }
        ITypedWriter& write(const std::string& v) override { return put(v); }
        ITypedWriter& write(int16_t v) override { return put(v); }
        ITypedWriter& write(int32_t v) override { return put(v); }
        ITypedWriter& write(float v) override { return put(v); }
        ITypedWriter& write(double v) override { return put(v); }
        ITypedWriter& write(unsigned char v) override { return put(v); }
        ITypedWriter& write(bool v) override { return put(v); }
        void setCurrentPos(int position) override { m_inner.setCurrentPos(position); }
        void writeBytes(const void* data, int length) override { m_inner.writeBytes(data, length); }
        void writeChars(const char* data, int length) override { m_inner.writeChars(data, length); }

    private:
        // Returns this writer and not the inner one, so a chained write or flush still goes
        // through CWriter and ends up in the channel's queue. T is the exact type of the calling
        // overload, so a bool stays a bool.
        template <class T> ITypedWriter& put(const T& value)
        {
            m_inner.write(value);
            return *this;
        }

        CMemoryChannel& m_channel;
        // Declared before m_inner, which takes its address, so it is built first and destroyed
        // last.
        std::string m_bytes;
        SERI::CBinaryBufferWriter m_inner;
    };

    uint8_t m_number;
    // Not owned and called without a null check, so it must be valid whenever the test delivers or
    // reports.
    SPDI::IProtokollCB* m_callback;
    std::mutex m_mutex;
    std::string m_received;
    std::vector<std::string> m_sent;
};

class CMemoryProtocol : public SPDI::ISerialProtokollMGR
{
public:
    const char* getName() const override { return "SPD"; }
    unsigned getPriority() const override { return 20; }

    void releaseProtocolChannel(SPDI::IProtokollChannel*& channel) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The number is read while the channel still exists; the erase below destroys it, and the
        // caller's pointer is then cleared because it would dangle.
        m_released.push_back(channel->getChannelNumber());
        m_channels.erase(channel->getChannelNumber());
        channel = nullptr;
    }
    SPDI::IProtokollChannel* createProtocolChannel(uint8_t channel,
                                                   SPDI::IProtokollCB* callback) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Indexing creates an empty slot for a new number. A number already open gets nullptr and
        // keeps its first channel; after a release it can be opened again.
        auto& slot = m_channels[channel];
        if (slot)
            return nullptr;
        slot = std::make_unique<CMemoryChannel>(channel, callback);
        return slot.get();
    }

    CMemoryChannel* find(uint8_t channel)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_channels.find(channel);
        return it == m_channels.end() ? nullptr : it->second.get();
    }
    std::vector<int> released()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_released;
    }

private:
    std::mutex m_mutex;
    std::map<uint8_t, std::unique_ptr<CMemoryChannel>> m_channels;
    std::vector<int> m_released;
};

} // namespace TCSTest
