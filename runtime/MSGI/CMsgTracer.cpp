/*
 * Writes the trace lines for a send, a delivery and a message nobody took. Each trace method asks
 * enabled first, then fetches a writer from the zone and chains the pieces of one line into it.
 * For a send, describe runs the message through a streamer on the stack, whose callbacks recurse
 * through nested objects and share one depth counter for the indentation.
 */
#include "runtime/MSGI/CMsgTracer.h"

#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgChannel.h"
#include "runtime/MSGI/IMsgReceiver.h"
#include "runtime/MSGI/IMsgSender.h"
#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstring>

namespace MSGI
{

// Relaxed order is enough because the count publishes no other data; it wraps to 0 after
// 4294967295.
std::atomic<uint32_t> CMsgTracer::s_lineCount{0};

CMsgTracer::CMsg2TraceStreamer::CMsg2TraceStreamer(std::string& target) : m_writer(&target)
{
    m_context.bind(this);
}

CMsgTracer::CMsg2TraceStreamer::~CMsg2TraceStreamer()
{
    m_writer.flush();
}

void CMsgTracer::CMsg2TraceStreamer::write(unsigned char value)
{
    m_writer.write(value);
}
void CMsgTracer::CMsg2TraceStreamer::write(const BTI::CByteArray& value)
{
    m_writer.write(value);
}
void CMsgTracer::CMsg2TraceStreamer::write(bool value)
{
    m_writer.write(value);
}
void CMsgTracer::CMsg2TraceStreamer::write(char value)
{
    m_writer.write(value);
}
void CMsgTracer::CMsg2TraceStreamer::write(const std::string& value)
{
    m_writer.write(value);
}
void CMsgTracer::CMsg2TraceStreamer::write(double value)
{
    m_writer.write(value);
}
void CMsgTracer::CMsg2TraceStreamer::write(float value)
{
    m_writer.write(value);
}
void CMsgTracer::CMsg2TraceStreamer::write(int32_t value)
{
    m_writer.write(value);
}
void CMsgTracer::CMsg2TraceStreamer::write(uint32_t value)
{
    m_writer.write(value);
}
void CMsgTracer::CMsg2TraceStreamer::write(int16_t value)
{
    m_writer.write(value);
}
void CMsgTracer::CMsg2TraceStreamer::write(uint16_t value)
{
    m_writer.write(value);
}

void CMsgTracer::CMsg2TraceStreamer::writeChars(const char* data, int length)
{
    m_writer.writeChars(data, length);
}

void CMsgTracer::CMsg2TraceStreamer::indent()
{
    // No line break is written, so the blanks also separate attributes: at depth 1 the pattern
    // message with value 7 reads "CMsgXXXYYY  Argument1=7".
    for (int32_t i = 0; i < m_depth; ++i)
    {
        m_writer.writeChars("  ", 2);
    }
}

void CMsgTracer::CMsg2TraceStreamer::text(const char* text)
{
    if (text != nullptr)
    {
        m_writer.writeChars(text, static_cast<int>(std::strlen(text)));
    }
}

void CMsgTracer::CMsg2TraceStreamer::writeComplexType(SERI::IComplexType& object)
{
    indent();
    text(object.getName());
    ++m_depth;
    object.write(*this);
    --m_depth;
    indent();
}

void CMsgTracer::CMsg2TraceStreamer::writeComplexAttribute(SERI::CComplexAttribute& attribute)
{
    indent();
    // The blanks are already out at this point, so a null attribute leaves its indentation behind
    // but no name.
    if (attribute.isNull())
    {
        return;
    }
    text(attribute.getName());
    ++m_depth;
    attribute.write(*this);
    --m_depth;
}

void CMsgTracer::CMsg2TraceStreamer::writeSimpleAttribute(SERI::ISimpleAttribute& attribute)
{
    indent();
    text(attribute.getName());
    text("=");
    // The value is skipped once the streamer or its writer reports a failure; the name has been
    // passed on by then.
    if (isOk())
    {
        attribute.write(*this);
    }
}

bool CMsgTracer::enabled() const
{
    // The zone is null when a message without a sent channel is traced, so this test must come
    // before the call.
    return m_zone != nullptr && m_zone->isEnabled(TCSI::eInfo);
}

std::string CMsgTracer::describe(IMessage& message)
{
    std::string result;
    {
        // The inner block ends the streamer's life, and its destructor flushes the text into
        // result before the return.
        CMsg2TraceStreamer streamer(result);
        streamer.stream(static_cast<SERI::IComplexType&>(message));
    }
    return result;
}

void CMsgTracer::traceReceive(IMessage& message, IMsgReceiver& receiver)
{
    if (!enabled())
    {
        return;
    }
    RcPtr<BTI::ITypedWriter> writer;
    m_zone->getWriter(writer, TCSI::eInfo, TCSI::eIn);
    // deliverTo gets here after receive has returned, so the age covers waiting and handling: 300
    // microseconds of waiting and 200 in the handler give about 500.
    writer->write(message.getSerialNumber())
        .write("     ")
        .write(receiver.getName())
        .write(": processed after ")
        .write(message.getAge())
        .write(" microseconds");
    s_lineCount.fetch_add(1, std::memory_order_relaxed);
}

void CMsgTracer::traceSend(IMessage& message)
{
    if (!enabled())
    {
        return;
    }
    const std::string contents = describe(message);
    IMsgChannel* channel = message.getSentChannel();
    // The message holds its sender as a bare pointer that may be stale; the channel looks it up
    // among its registered senders before reading the name.
    const std::string sender =
        channel != nullptr ? channel->getSenderName(message.getSender()) : "?";
    RcPtr<BTI::ITypedWriter> writer;
    m_zone->getWriter(writer, TCSI::eInfo, TCSI::eOut);
    writer->write(message.getSerialNumber())
        .write(" >>> ")
        .write(sender)
        .write(": ")
        .write(contents);
    s_lineCount.fetch_add(1, std::memory_order_relaxed);
}

void CMsgTracer::traceNoReceiver(IMessage& message)
{
    if (!enabled())
    {
        return;
    }
    RcPtr<BTI::ITypedWriter> writer;
    m_zone->getWriter(writer, TCSI::eInfo, TCSI::eDefault);
    writer->write(message.getSerialNumber()).write(" No receiver!");
    s_lineCount.fetch_add(1, std::memory_order_relaxed);
}

} // namespace MSGI
