/*
 * Turns a message into a byte string and builds both other operations on that step. The comparison
 * writes the two messages and compares the strings; the copy writes one and reads its bytes into
 * the other. A bounded writer sits under the object streamer, and a write counts only when both of
 * them report success.
 */
#include "scripts/CMDI/CMessageBytes.h"

#include "runtime/MSGI/IMessage.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"

#include <string>

namespace CMDI
{

// Refuses a string the format cannot carry, where the plain writer would stop the process.
class CMessageBytes::CBoundedWriter : public SERI::CBinaryBufferWriter
{
public:
    using SERI::CBinaryBufferWriter::CBinaryBufferWriter;
    using SERI::CBinaryBufferWriter::write;

    BTI::ITypedWriter& write(const std::string& value) override
    {
        // A length of 65535 still passes, 65536 does not. The flag is never reset, so after one
        // refused string no later string is written either.
        if (value.size() > 0xffff)
            m_tooLong = true;
        if (!m_tooLong)
            SERI::CBinaryBufferWriter::write(value);
        return *this;
    }
    bool isOk() override { return !m_tooLong && SERI::CBinaryBufferWriter::isOk(); }

private:
    bool m_tooLong = false;
};

bool CMessageBytes::of(MSGI::IMessage& message, std::string& bytes)
{
    bytes.clear();
    CBoundedWriter writer(&bytes);
    SERI::CObj2ByteStream streamer(&writer, nullptr);
    message.write(streamer);
    // Flushed before the verdict below, so that a failure during the flush counts too.
    streamer.flush();
    return writer.isOk() && streamer.getState() == SERI::IStreamer::eOk;
}

bool CMessageBytes::equal(MSGI::IMessage& first, MSGI::IMessage& second)
{
    std::string firstBytes;
    std::string secondBytes;
    return of(first, firstBytes) && of(second, secondBytes) && firstBytes == secondBytes;
}

bool CMessageBytes::copy(MSGI::IMessage& from, MSGI::IMessage& to)
{
    std::string bytes;
    if (!of(from, bytes))
        return false;
    // A message without fields has no bytes, and a reader over nothing is never ok.
    if (bytes.empty())
        return true;
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
    SERI::CByteStream2Obj streamer(&reader, nullptr);
    // Reads straight into the target, so after a failure it may already hold some of the new
    // values.
    to.read(streamer);
    return streamer.getState() == SERI::IStreamer::eOk && reader.isOk();
}

} // namespace CMDI
