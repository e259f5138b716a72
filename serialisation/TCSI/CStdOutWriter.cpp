/*
 * Prints typed values on std::cout while holding one process-wide lock from construction to
 * destruction, so a second thread's constructor waits until the first writer is gone. Values carry
 * no separators: writing 12 and then 3 prints 123.
 */
#include "serialisation/TCSI/CStdOutWriter.h"

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "serialisation/BTI/CByteArray.h"

#include <iostream>

namespace TCSI
{

namespace
{
// Made on first use and never destroyed: a writer of a static destructor still finds it.
CMutex& stdOutLock()
{
    static CMutex* lock = new CMutex();
    return *lock;
}
} // namespace

CStdOutWriter::CStdOutWriter()
{
    stdOutLock().lock();
}

CStdOutWriter::~CStdOutWriter()
{
    // The line is ended before the lock is released; otherwise the next writer's text could land
    // on this line.
    std::cout << '\n' << std::flush;
    stdOutLock().unlock();
}

void CStdOutWriter::flush()
{
    // Keeps the lock, so one writer can print several lines with no other writer's text between
    // them.
    std::cout << '\n' << std::flush;
}

BTI::ITypedWriter& CStdOutWriter::write(char value)
{
    std::cout << value;
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::write(const char* text)
{
    // Streaming a null char pointer is undefined, so null prints nothing.
    std::cout << (text != nullptr ? text : "");
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::write(const BTI::CByteArray& value)
{
    writeBytes(value.getData(), value.getSize());
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::write(uint16_t value)
{
    std::cout << value;
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::write(uint32_t value)
{
    std::cout << value;
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::write(const std::string& value)
{
    std::cout << value;
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::write(int16_t value)
{
    std::cout << value;
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::write(int32_t value)
{
    std::cout << value;
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::write(float value)
{
    std::cout << value;
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::write(double value)
{
    std::cout << value;
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::write(unsigned char value)
{
    // Goes out as a character, not a number: 65 prints A.
    std::cout << static_cast<char>(value);
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::write(bool value)
{
    std::cout << value;
    return *this;
}

void CStdOutWriter::writeBytes(const void* data, int length)
{
    // A null pointer or a length of zero or less writes nothing.
    if (data != nullptr && length > 0)
        std::cout.write(static_cast<const char*>(data), length);
}

void CStdOutWriter::writeChars(const char* data, int length)
{
    writeBytes(data, length);
}

} // namespace TCSI
