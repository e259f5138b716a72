// A typed writer onto the process's standard output, for tools and diagnostics: each writer is
// one uninterrupted line. The constructor takes one process-wide lock and the destructor ends
// the line and releases it, so lines of several threads never mix. Values are written as text
// (numbers in the stream's default decimal form, a bool as 1 or 0); byte arrays and raw bytes go
// out as they are. Used on the thread that made it.
#pragma once

#include "serialisation/BTI/ITypedWriter.h"

namespace TCSI
{

class CStdOutWriter : public BTI::ITypedWriter
{
public:
    CStdOutWriter();
    ~CStdOutWriter() override;
    CStdOutWriter(const CStdOutWriter&) = delete;
    CStdOutWriter& operator=(const CStdOutWriter&) = delete;

    // Ends the line.
    void flush() override;
    int getCurrentPos() override { return 0; }
    bool isOk() override { return true; }

    using BTI::ITypedWriter::write;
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

    void setCurrentPos(int) override {}
    void writeBytes(const void* data, int length) override;
    void writeChars(const char* data, int length) override;
};

} // namespace TCSI
