// A typed writer that compresses everything written to it into a zlib stream (RFC 1950)
// appended to a string the caller owns: how stored objects and the EEPROM's parameter block are
// compressed. Values are laid out little-endian (bool as a 16-bit 0 or 1, strings and byte
// arrays as a 16-bit length and their bytes) before compression. A string longer than 65535
// bytes cannot be laid out: the writer turns not ok rather than cut it. Writes into a writer
// that is not ok are dropped, so the caller learns of any failure from isOk after flush.
// Lives for one record, on the thread that made it.
#pragma once

#include "serialisation/BTI/ITypedWriter.h"

#include <zlib.h>

#include <string>

namespace PLA
{

class CDeflateBufferWriter : public BTI::ITypedWriter
{
public:
    static constexpr int OUTPUT_BLOCK = 4096;
    // Longest string or byte array a record can hold (its length is 16 bits).
    static constexpr size_t VALUE_LIMIT = 65535;

    // compress false stores the data in uncompressed deflate blocks.
    CDeflateBufferWriter(std::string& target, bool compress);
    ~CDeflateBufferWriter() override;
    CDeflateBufferWriter(const CDeflateBufferWriter&) = delete;
    CDeflateBufferWriter& operator=(const CDeflateBufferWriter&) = delete;

    // Ends the stream and appends the rest of it to the target; once only.
    void flush() override;
    // The compressed bytes produced so far.
    int getCurrentPos() override;
    bool isOk() override { return m_result == Z_OK; }

    using BTI::ITypedWriter::write;
    ITypedWriter& write(char value) override;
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

    // A compressed stream has no positions to go back to: the writer turns not ok.
    void setCurrentPos(int position) override;
    void writeBytes(const void* data, int length) override;
    void writeChars(const char* data, int length) override;

private:
    // The writer's own failure codes beside zlib's.
    static constexpr int eValueTooLong = -100;
    static constexpr int eWrittenAfterFlush = -101;

    void writeRaw(const void* data, size_t length);
    void writeLittleEndian(uint64_t value, int bytes);
    void appendBlock(size_t used);

    std::string& m_target;
    bool m_finished = false;
    bool m_streamRunning = false;
    z_stream m_stream{};
    unsigned char m_block[OUTPUT_BLOCK];
    int m_result = Z_OK;
};

} // namespace PLA
