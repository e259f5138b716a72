#include "serialisation/TCS/CLogDecoder.h"

#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/TCSI/CTraceWriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace TCS
{

namespace
{

constexpr double kLogDecoderFloatMax = 3.4028234663852886e+38;

// A fixed-width value; false when it is not all there.
template <typename T> bool logDecoderRead(SERI::CBinaryBufferReader& reader, T& value)
{
    const int before = reader.getCurrentPos();
    reader.read(value);
    return reader.getCurrentPos() == before + static_cast<int>(sizeof(T));
}

std::string logDecoderNumber(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

} // namespace

CLogDecoder::CLogDecoder(NameLookup zoneName, NameLookup threadName)
    : m_zoneName(std::move(zoneName)), m_threadName(std::move(threadName))
{
}

std::string CLogDecoder::formatDouble(double value)
{
    char text[64];
    if (value >= -kLogDecoderFloatMax && value <= kLogDecoderFloatMax)
        std::snprintf(text, sizeof text, "%.3f", value);
    else if (std::isfinite(value))
        std::snprintf(text, sizeof text, "%.3e", value);
    else
        return " --NAN-- ";
    return text;
}

std::string CLogDecoder::formatFloat(float value)
{
    const double wide = value;
    if (!(wide >= -kLogDecoderFloatMax && wide <= kLogDecoderFloatMax))
        return " --NAN-- ";
    return formatDouble(wide);
}

void CLogDecoder::decode(const char* data, int size, std::vector<CLogEntry>& out) const
{
    if (data == nullptr || size <= 0)
        return;
    SERI::CBinaryBufferReader reader(data, size);
    const std::string_view sync(kSyncText, kSyncTextLength);

    while (reader.isOk())
    {
        uint32_t zoneId = 0;
        char level = 0;
        char channel = 0;
        uint32_t threadId = 0;
        if (!logDecoderRead(reader, zoneId) || !logDecoderRead(reader, level) ||
            !logDecoderRead(reader, channel) || !logDecoderRead(reader, threadId))
            break;

        std::string text;
        bool inRecord = true;
        while (inRecord)
        {
            unsigned char tag = 0;
            if (!logDecoderRead(reader, tag))
                break;
            switch (tag)
            {
            case TCSI::eTagBool:
            {
                uint16_t value = 0;
                inRecord = logDecoderRead(reader, value);
                if (inRecord)
                    text += value != 0 ? "true" : "false";
                break;
            }
            case TCSI::eTagByteArray:
            {
                uint16_t length = 0;
                inRecord =
                    logDecoderRead(reader, length) && length <= size - reader.getCurrentPos();
                if (inRecord)
                {
                    const int next = reader.getCurrentPos() + length;
                    if (next < size)
                        reader.setCurrentPos(next);
                    else
                        inRecord = false; // the array ends the file: nothing can follow
                    text += "[Smoked CByteArray...]";
                }
                break;
            }
            case TCSI::eTagUnsignedChar:
            case TCSI::eTagChar:
            {
                char value = 0;
                inRecord = logDecoderRead(reader, value);
                if (inRecord)
                    text += value;
                break;
            }
            case TCSI::eTagString:
            {
                uint16_t length = 0;
                if (!logDecoderRead(reader, length))
                {
                    inRecord = false;
                    break;
                }
                const int start = reader.getCurrentPos();
                const int available = size - start;
                const bool complete = length <= available;
                const std::string_view value(data + start, complete ? length : available);
                const std::size_t found = value.size() > sync.size() || !complete
                                              ? value.find(sync)
                                              : std::string_view::npos;
                if (found != std::string_view::npos)
                {
                    // The string swallowed a sync record: resume behind its end tag.
                    text.append(value.substr(0, found + sync.size()));
                    const int next = start + static_cast<int>(found) + kSyncTextLength + 1;
                    if (next < size)
                        reader.setCurrentPos(next);
                    else
                        reader.setCurrentPos(size);
                    inRecord = false;
                    break;
                }
                text.append(value);
                if (!complete || start + length >= size)
                {
                    // A string cut by the end of the file, or one that ends it.
                    reader.setCurrentPos(size);
                    inRecord = false;
                    break;
                }
                reader.setCurrentPos(start + length);
                break;
            }
            case TCSI::eTagDouble:
            {
                double value = 0;
                inRecord = logDecoderRead(reader, value);
                if (inRecord)
                    text += formatDouble(value);
                break;
            }
            case TCSI::eTagFloat:
            {
                float value = 0;
                inRecord = logDecoderRead(reader, value);
                if (inRecord)
                    text += formatFloat(value);
                break;
            }
            case TCSI::eTagLong:
            {
                int32_t value = 0;
                inRecord = logDecoderRead(reader, value);
                if (inRecord)
                    text += logDecoderNumber(value);
                break;
            }
            case TCSI::eTagShort:
            {
                int16_t value = 0;
                inRecord = logDecoderRead(reader, value);
                if (inRecord)
                    text += logDecoderNumber(value);
                break;
            }
            case TCSI::eTagUnsignedLong:
            {
                uint32_t value = 0;
                inRecord = logDecoderRead(reader, value);
                if (inRecord)
                    text += logDecoderNumber(static_cast<int32_t>(value));
                break;
            }
            case TCSI::eTagUnsignedShort:
            {
                uint16_t value = 0;
                inRecord = logDecoderRead(reader, value);
                if (inRecord)
                    text += logDecoderNumber(value);
                break;
            }
            case TCSI::eTagEnd:
                inRecord = false;
                break;
            default:
                // An unknown tag: the next byte is read as a tag.
                break;
            }
        }

        std::string zoneName;
        std::string threadName;
        m_zoneName(zoneName, zoneId);
        m_threadName(threadName, threadId);
        out.emplace_back(std::move(zoneName), level, std::move(text), std::move(threadName),
                         channel);
    }
}

} // namespace TCS
