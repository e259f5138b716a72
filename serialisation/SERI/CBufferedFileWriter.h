// The typed writer of object files: writes the file whole through the file access factory's
// replacement writer and hands every value to an inner writer of the file's form (binary values
// or text values). Buffering has two levels: values are staged inside the inner writer, staged
// blocks collect in an output string, and the string goes to the file once it reaches 32768
// bytes, at a flush and at setCurrentPos. The file takes its name at close, which answers
// whether it is kept; a writer destroyed without close keeps the file when nothing failed and
// leaves the old one otherwise, so the file is never torn. A name that climbs out of its folder
// ("..") is refused and reported; like a file that cannot be opened it leaves the writer not
// ok, and callers check isOk before writing. Belongs to one thread.
#pragma once

#include "persistence/FSAI/IWriter.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/SERI/IStringBufferCB.h"

#include <memory>
#include <string>

namespace SERI
{

class CBufferedFileWriter : public BTI::ITypedWriter, public IStringBufferCB
{
public:
    CBufferedFileWriter(int locationFlag, const std::string& fileName, bool binary);
    CBufferedFileWriter(const std::string& fileName, bool binary)
        : CBufferedFileWriter(1, fileName, binary)
    {
    }
    ~CBufferedFileWriter() override;
    CBufferedFileWriter(const CBufferedFileWriter&) = delete;
    CBufferedFileWriter& operator=(const CBufferedFileWriter&) = delete;

    void flush() override;
    // Flushes and puts the file in its place; true when every value is kept there. Writes after
    // it go nowhere; later calls answer the same.
    bool close();
    // The sink calls this while the inner writer is handing it bytes: only the output string
    // goes to the file, the inner writer is not re-entered.
    void onBufferFull() override { writeOutput(); }
    // The file's position plus the bytes waiting in the output string.
    int getCurrentPos() override;
    // The file is writable and the inner writer took every value in its form.
    bool isOk() override;

    ITypedWriter& write(char value) override;
    ITypedWriter& write(const char* text) override;
    ITypedWriter& write(const BTI::CByteArray& value) override;
    ITypedWriter& write(uint16_t value) override;
    ITypedWriter& write(uint32_t value) override;
    ITypedWriter& write(const std::string& value) override;
    ITypedWriter& write(int16_t value) override;
    ITypedWriter& write(int32_t value) override;
    ITypedWriter& write(float value) override;
    ITypedWriter& write(double value) override;
    ITypedWriter& write(unsigned char value) override;
    ITypedWriter& write(bool value) override;

    // Flushes, then moves the file to the position from its start.
    void setCurrentPos(int position) override;
    void writeBytes(const void* data, int length) override;
    void writeChars(const char* data, int length) override;

private:
    void writeOutput();
    template <typename T> ITypedWriter& put(const T& value);

    bool m_binary;
    std::string m_output;
    std::unique_ptr<FSAI::IWriter> m_file;
    std::unique_ptr<BTI::ITypedWriter> m_inner;
    bool m_closed = false;
    bool m_kept = false;
};

} // namespace SERI
