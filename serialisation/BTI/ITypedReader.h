// A source of typed values, the counterpart of ITypedWriter. A failed read leaves the target as
// it was; callers learn about it from isOk. The long forms are 32 bits (int32_t, uint32_t)
// whatever the host's long is. A reader belongs to the thread that made it.
#pragma once

#include "serialisation/BTI/CByteArray.h"

#include <cstdint>
#include <string>

namespace BTI
{

class ITypedReader
{
public:
    virtual ~ITypedReader() = default;

    virtual int getCurrentPos() = 0;
    virtual bool isOk() = 0;

    virtual ITypedReader& read(char& value) = 0;
    virtual ITypedReader& read(CByteArray& value) = 0;
    virtual ITypedReader& read(uint16_t& value) = 0;
    virtual ITypedReader& read(uint32_t& value) = 0;
    virtual ITypedReader& read(std::string& value) = 0;
    virtual ITypedReader& read(int16_t& value) = 0;
    virtual ITypedReader& read(int32_t& value) = 0;
    virtual ITypedReader& read(float& value) = 0;
    virtual ITypedReader& read(double& value) = 0;
    virtual ITypedReader& read(unsigned char& value) = 0;
    // A bool is a 16-bit number that is true when not 0, unless the implementation knows better.
    virtual ITypedReader& read(bool& value)
    {
        int16_t number = 0;
        read(number);
        value = number != 0;
        return *this;
    }

    // Both return the number of bytes delivered.
    virtual int readBytes(void* data, int length) = 0;
    virtual int readChars(void* data, int length) = 0;
    virtual void setCurrentPos(int position) = 0;
};

} // namespace BTI
