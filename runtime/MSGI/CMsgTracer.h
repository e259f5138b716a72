// The trace lines of the message system: a message entering a channel (serial number, sender
// and contents), a delivery (receiver and how long the message waited), and a message that
// found no receiver.
//
// Each channel's trace zone is named after its message class and decides at Info level whether
// any of this is built; below Info nothing is formatted. The contents are one line of text made
// by CMsg2TraceStreamer from the message's declared attributes: the class name, then each
// attribute as name=value, nested objects indented two blanks per level. Made on the stack for
// each trace, on the thread that sends or handles.
#pragma once

#include "serialisation/SERI/CSContext.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/IOutputStreamer.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace TCSI
{
class CTraceZone;
}

namespace MSGI
{

class IMessage;
class IMsgReceiver;

class CMsgTracer
{
public:
    class CMsg2TraceStreamer : public SERI::IOutputStreamer
    {
    public:
        explicit CMsg2TraceStreamer(std::string& target);
        ~CMsg2TraceStreamer() override;

        SERI::ISerContext& getContext() override { return m_context; }
        void releaseContext() override {}
        bool isOk() override { return getState() == eOk && m_writer.isOk(); }
        int getCurrentPos() override { return m_writer.getCurrentPos(); }
        void setCurrentPos(int position) override { m_writer.setCurrentPos(position); }
        void flush() override { m_writer.flush(); }

        using SERI::IOutputStreamer::write;
        void write(unsigned char value) override;
        void write(const BTI::CByteArray& value) override;
        void write(bool value) override;
        void write(char value) override;
        void write(const std::string& value) override;
        void write(double value) override;
        void write(float value) override;
        void write(int32_t value) override;
        void write(uint32_t value) override;
        void write(int16_t value) override;
        void write(uint16_t value) override;
        void writeChars(const char* data, int length) override;

        void writeComplexType(SERI::IComplexType& object) override;
        void writeComplexAttribute(SERI::CComplexAttribute& attribute) override;
        void writeSimpleAttribute(SERI::ISimpleAttribute& attribute) override;
        // Collections are left out of the trace.
        void writeCollection(SERI::ICollectionAttribute&) override {}

    private:
        void indent();
        void text(const char* text);

        int32_t m_depth = 0;
        SERI::CSContext m_context;
        SERI::CStringBufferWriter m_writer;
    };

    explicit CMsgTracer(TCSI::CTraceZone* zone) : m_zone(zone) {}
    virtual ~CMsgTracer() = default;

    // Each writes its line only when the zone is set and enabled for Info.
    virtual void traceReceive(IMessage& message, IMsgReceiver& receiver);
    virtual void traceSend(IMessage& message);
    void traceNoReceiver(IMessage& message);

    // The one-line text of a message's contents.
    static std::string describe(IMessage& message);
    // How many lines the tracers have written since start (diagnostics).
    static uint32_t getLineCount() { return s_lineCount.load(std::memory_order_relaxed); }

private:
    bool enabled() const;

    TCSI::CTraceZone* m_zone;
    static std::atomic<uint32_t> s_lineCount;
};

} // namespace MSGI
