// Reads the binary values of CBinaryBufferWriter back from a memory block it does not own.
//
// The reader turns not ok at the first read that would pass the end of the block, and ok again
// at a successful setCurrentPos; a failed read leaves its value unchanged. Any read that ends
// exactly at the end keeps the reader ok, so a block whose last item is a string reads as
// complete. A string or byte array whose bytes stop short of its length keeps what came and
// turns the reader not ok, so a truncated block never reads as complete. Owned by one thread.
#pragma once

#include "serialisation/BTI/ITypedReader.h"

namespace SERI
{

class CBinaryBufferReader : public BTI::ITypedReader
{
public:
    // data must be given and size not negative; ok when size is above 0.
    CBinaryBufferReader(const char* data, int size);

    int getCurrentPos() override { return m_position; }
    bool isOk() override { return m_start != nullptr && m_ok; }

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
    // Any non-zero 16-bit value is true.
    ITypedReader& read(bool& value) override;

    int readBytes(void* data, int length) override;
    int readChars(void* data, int length) override;
    // A position inside the block becomes current and makes the reader ok again; one at or past
    // the end makes it not ok.
    void setCurrentPos(int position) override;

private:
    bool check(int count);
    template <typename T> void fixed(T& value);

    const char* m_start;
    int m_position = 0;
    bool m_ok;
    int m_size;
};

} // namespace SERI
