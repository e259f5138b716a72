/*
 * Writes the send trace line shared by the package's messages, into the zone of the channel the
 * message was sent on.
 */
#include "service_mode/SRCI/SRCITrace.h"

#include "runtime/MSGI/IMsgChannel.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace SRCI
{

void traceValueSend(MSGI::IMessage& message, int32_t value, const char* const* texts, int32_t count)
{
    MSGI::IMsgChannel* channel = message.getSentChannel();
    // The null test must come first, since the zone is reached through the channel.
    if (channel == nullptr || !channel->getZone().isEnabled(TCSI::eInfo))
    {
        return;
    }
    // With the 3 command texts, 2 gives "Stop" while 3 or -1 is written as its number, so an
    // unexpected value still shows in the trace.
    const std::string text = value >= 0 && value < count ? texts[value] : std::to_string(value);
    RcPtr<BTI::ITypedWriter> writer;
    channel->getZone().getWriter(writer, TCSI::eInfo, TCSI::eDefault);
    writer->write(message.getSerialNumber())
        .write(" >>> ")
        .write(channel->getSenderName(message.getSender()))
        .write(": ")
        .write(message.getName())
        .write(": ")
        .write(text);
}

} // namespace SRCI
