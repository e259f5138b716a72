// A typed writer that turns values into one short text line for a named log-to-file output
// file. It is filled on the producer's thread; its destruction hands the line to the
// log-to-file controller as an event, so no file work happens on the producer's thread.
//
// The line lives in a 512-byte buffer and values are appended as text without separators; a
// value is appended only while the bytes used plus its room stay below 512, otherwise it is
// dropped (a text that does not fit is replaced by "Buffer full!" when that still fits). The
// room of a number is 10, or its text's length when that is longer, so a long number never
// runs past the buffer. Without a controller the line is discarded.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "serialisation/BTI/ITypedWriter.h"

#include <string>

namespace TCS
{

class CLogToFileController;

class CLogToFileWriter : public BTI::ITypedWriter
{
    CSMALLOBJECTPOOL_DECLARE(CLogToFileWriter)

public:
    static constexpr int kBufferSize = 512;
    static constexpr const char* kBufferFull = "Buffer full!";

    // fileName is copied; a null controller discards the line.
    CLogToFileWriter(const char* fileName, CLogToFileController* controller);
    // Hands the line to the controller.
    ~CLogToFileWriter() override;
    CLogToFileWriter(const CLogToFileWriter&) = delete;
    CLogToFileWriter& operator=(const CLogToFileWriter&) = delete;

    void flush() override {}
    int getCurrentPos() override { return 0; }
    bool isOk() override { return true; }

    ITypedWriter& write(char value) override;
    ITypedWriter& write(const char* text) override;
    ITypedWriter& write(const std::string& value) override;
    ITypedWriter& write(uint16_t value) override;
    ITypedWriter& write(uint32_t value) override;
    ITypedWriter& write(int16_t value) override;
    ITypedWriter& write(int32_t value) override;
    ITypedWriter& write(float value) override;
    ITypedWriter& write(double value) override;
    ITypedWriter& write(unsigned char value) override;
    ITypedWriter& write(bool value) override;

    // Not for text lines: broken invariants.
    ITypedWriter& write(const BTI::CByteArray& value) override;
    void setCurrentPos(int position) override;
    void writeBytes(const void* data, int length) override;
    void writeChars(const char* data, int length) override;

    // The line so far.
    const char* getText() const { return m_text; }

private:
    // Appends length bytes when used + room stays below the buffer size.
    bool appendText(const char* text, int length, int room);
    ITypedWriter& appendNumber(const char* format, ...);

    char m_text[kBufferSize];
    int m_position = 0;
    std::string m_fileName;
    CLogToFileController* m_controller;
};

} // namespace TCS
