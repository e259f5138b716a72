#include "serialisation/TCS/CLogToFileWriter.h"

#include "serialisation/TCS/CLogToFileController.h"
#include "serialisation/TCS/TCSEvents.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace TCS
{

CSMALLOBJECTPOOL_DEFINE(CLogToFileWriter)

namespace
{
constexpr int kLogToFileNumberRoom = 10;
} // namespace

CLogToFileWriter::CLogToFileWriter(const char* fileName, CLogToFileController* controller)
    : m_fileName(fileName != nullptr ? fileName : ""), m_controller(controller)
{
    m_text[0] = '\0';
}

CLogToFileWriter::~CLogToFileWriter()
{
    if (m_controller != nullptr)
    {
        // A refused event is disposed of by the framework, and the line with it.
        [[maybe_unused]] const bool queued =
            m_controller->send(new evTCSLogToFile(m_fileName, m_text));
    }
}

bool CLogToFileWriter::appendText(const char* text, int length, int room)
{
    if (m_position + room >= kBufferSize)
        return false;
    std::memcpy(m_text + m_position, text, static_cast<std::size_t>(length));
    m_position += length;
    m_text[m_position] = '\0';
    return true;
}

BTI::ITypedWriter& CLogToFileWriter::appendNumber(const char* format, ...)
{
    char number[kBufferSize];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(number, sizeof number, format, arguments);
    va_end(arguments);
    if (length > 0 && length < static_cast<int>(sizeof number))
        appendText(number, length, length > kLogToFileNumberRoom ? length : kLogToFileNumberRoom);
    return *this;
}

BTI::ITypedWriter& CLogToFileWriter::write(char value)
{
    appendText(&value, 1, 1);
    return *this;
}

BTI::ITypedWriter& CLogToFileWriter::write(unsigned char value)
{
    return write(static_cast<char>(value));
}

BTI::ITypedWriter& CLogToFileWriter::write(const char* text)
{
    if (text == nullptr)
        text = "";
    const int length = static_cast<int>(std::strlen(text));
    if (!appendText(text, length, length + 1))
        appendText(kBufferFull, static_cast<int>(std::strlen(kBufferFull)),
                   static_cast<int>(std::strlen(kBufferFull)) + 1);
    return *this;
}

BTI::ITypedWriter& CLogToFileWriter::write(const std::string& value)
{
    // Measured as the text it becomes: up to its first zero.
    const int length = static_cast<int>(std::strlen(value.c_str()));
    appendText(value.c_str(), length, length);
    return *this;
}

BTI::ITypedWriter& CLogToFileWriter::write(uint16_t value)
{
    return appendNumber("%d", static_cast<int>(value));
}

BTI::ITypedWriter& CLogToFileWriter::write(uint32_t value)
{
    // Read as a signed 32-bit number, as all the system's longs are printed.
    return appendNumber("%d", static_cast<int32_t>(value));
}

BTI::ITypedWriter& CLogToFileWriter::write(int16_t value)
{
    return appendNumber("%d", static_cast<int>(value));
}

BTI::ITypedWriter& CLogToFileWriter::write(int32_t value)
{
    return appendNumber("%d", value);
}

BTI::ITypedWriter& CLogToFileWriter::write(float value)
{
    return appendNumber("%.2f", static_cast<double>(value));
}

BTI::ITypedWriter& CLogToFileWriter::write(double value)
{
    return appendNumber("%f", value);
}

BTI::ITypedWriter& CLogToFileWriter::write(bool value)
{
    return write(static_cast<int16_t>(value ? 1 : 0));
}

BTI::ITypedWriter& CLogToFileWriter::write(const BTI::CByteArray&)
{
    TCSI_FAIL("a log-to-file line takes no byte array");
}

void CLogToFileWriter::setCurrentPos(int)
{
    TCSI_FAIL("a log-to-file line cannot be positioned");
}

void CLogToFileWriter::writeBytes(const void*, int)
{
    TCSI_FAIL("a log-to-file line takes no raw bytes");
}

void CLogToFileWriter::writeChars(const char*, int)
{
    TCSI_FAIL("a log-to-file line takes no raw characters");
}

} // namespace TCS
