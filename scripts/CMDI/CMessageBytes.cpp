#include "scripts/CMDI/CMessageBytes.h"

#include "runtime/MSGI/IMessage.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"

namespace CMDI
{

std::string CMessageBytes::of(MSGI::IMessage& message)
{
    std::string bytes;
    SERI::CBinaryBufferWriter writer(&bytes);
    SERI::CObj2ByteStream streamer(&writer, nullptr);
    message.write(streamer);
    streamer.flush();
    return bytes;
}

bool CMessageBytes::equal(MSGI::IMessage& first, MSGI::IMessage& second)
{
    return of(first) == of(second);
}

bool CMessageBytes::copy(MSGI::IMessage& from, MSGI::IMessage& to)
{
    const std::string bytes = of(from);
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
    SERI::CByteStream2Obj streamer(&reader, nullptr);
    to.read(streamer);
    return streamer.getState() == SERI::IStreamer::eOk && reader.isOk();
}

} // namespace CMDI
