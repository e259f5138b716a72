// A typed reader over a zlib stream (RFC 1950) held in memory by the caller: how stored objects
// and the EEPROM's parameter block are read back. It inflates straight into the caller's
// values, in the layout of CDeflateBufferWriter. Bytes after the end of the stream are never
// read, so a padded record is fine; a read that runs into the end gets what was left, and the
// next read fails. Corrupt or truncated data makes the reader not ok for good. A failed typed
// read leaves its target unchanged (a string that comes short is emptied).
// Lives for one record, on the thread that made it.
#pragma once

#include "serialisation/BTI/ITypedReader.h"

#include <zlib.h>

namespace PLA
{

class CInflateBufferReader : public BTI::ITypedReader
{
public:
    // The bytes stay the caller's and must outlive the reader; count may exceed the stream.
    CInflateBufferReader(const char* data, int count);
    ~CInflateBufferReader() override;
    CInflateBufferReader(const CInflateBufferReader&) = delete;
    CInflateBufferReader& operator=(const CInflateBufferReader&) = delete;

    // The position inside the stream is not tracked: always 0.
    int getCurrentPos() override { return 0; }
    bool isOk() override { return m_result == Z_OK || m_result == Z_STREAM_END; }

    ITypedReader& read(char& value) override;
    ITypedReader& read(BTI::CByteArray& value) override;
    ITypedReader& read(uint16_t& value) override;
    ITypedReader& read(uint32_t& value) override;
    ITypedReader& read(std::string& value) override;
    ITypedReader& read(int16_t& value) override;
    ITypedReader& read(int32_t& value) override;
    ITypedReader& read(float& value) override;
    ITypedReader& read(double& value) override;
    ITypedReader& read(unsigned char& value) override;
    ITypedReader& read(bool& value) override;

    int readBytes(void* data, int length) override;
    int readChars(void* data, int length) override;
    // The stream cannot seek: nothing happens.
    void setCurrentPos(int) override {}

private:
    int readRaw(void* buffer, size_t length);
    // Reads bytes little-endian bytes into value; false (value untouched) when they do not come.
    bool readLittleEndian(uint64_t& value, int bytes);

    z_stream m_stream{};
    bool m_streamRunning = false;
    int m_result = Z_OK;
};

} // namespace PLA
