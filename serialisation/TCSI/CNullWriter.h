// The typed writer that discards everything: every trace zone hands one out, so trace text is
// formatted only as far as the caller's level test allows and then goes nowhere. Any thread.
#pragma once

#include "serialisation/BTI/ITypedWriter.h"

namespace TCSI
{

class CNullWriter : public BTI::ITypedWriter
{
public:
    void flush() override {}
    int getCurrentPos() override { return 0; }
    bool isOk() override { return true; }

    using BTI::ITypedWriter::write;
    ITypedWriter& write(char) override { return *this; }
    ITypedWriter& write(const char*) override { return *this; }
    ITypedWriter& write(const BTI::CByteArray&) override { return *this; }
    ITypedWriter& write(uint16_t) override { return *this; }
    ITypedWriter& write(uint32_t) override { return *this; }
    ITypedWriter& write(const std::string&) override { return *this; }
    ITypedWriter& write(int16_t) override { return *this; }
    ITypedWriter& write(int32_t) override { return *this; }
    ITypedWriter& write(float) override { return *this; }
    ITypedWriter& write(double) override { return *this; }
    ITypedWriter& write(unsigned char) override { return *this; }
    ITypedWriter& write(bool) override { return *this; }

    void setCurrentPos(int) override {}
    void writeBytes(const void*, int) override {}
    void writeChars(const char*, int) override {}
};

} // namespace TCSI
