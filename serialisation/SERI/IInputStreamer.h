// A streamer that reads objects in one format. The five stream entry points read only while the
// state is ok. A typed read that fails leaves its value unchanged. The long forms are the
// system's 32-bit long.
#pragma once

#include "serialisation/BTI/CByteArray.h"
#include "serialisation/SERI/IStreamer.h"

#include <cstdint>
#include <string>

namespace SERI
{

class IInputStreamer : public IStreamer
{
public:
    void stream(ISerializable& object) override;
    void stream(CComplexAttribute& attribute) override;
    void stream(ICollectionAttribute& attribute) override;
    void stream(IComplexType& object) override;
    void stream(ISimpleAttribute& attribute) override;
    // For each reference in list order, while the state stays ok: create its object, read it,
    // and give it to the reference (null when it could not be created).
    void streamReferences() override;

    virtual void read(unsigned char& value) = 0;
    virtual void read(BTI::CByteArray& value) = 0;
    virtual void read(float& value) = 0;
    virtual void read(uint16_t& value) = 0;
    virtual void read(uint32_t& value) = 0;
    virtual void read(std::string& value) = 0;
    virtual void read(int16_t& value) = 0;
    virtual void read(int32_t& value) = 0;
    virtual void read(double& value) = 0;
    virtual void read(char& value) = 0;
    virtual void read(bool& value) = 0;
    virtual void readComplexAttribute(CComplexAttribute& attribute) = 0;
    virtual void readCollection(ICollectionAttribute& attribute) = 0;
    virtual void readSimpleAttribute(ISimpleAttribute& attribute) = 0;
    virtual void readComplexType(IComplexType& object) = 0;
    // The object's own read, with this streamer.
    virtual void readSerializable(ISerializable& object);
    virtual int readChars(void* data, int length) = 0;

    // How deep objects, nested objects and collections may nest in what a reader takes in: far
    // above any script, pattern or configuration the machine has, and far below what a
    // thread's stack holds. Deeper data is a format error, not a recursion without end.
    static constexpr int32_t MAX_NESTING = 256;

protected:
    // The item's read with this streamer, one nesting level deeper; false, without reading,
    // when that level would pass MAX_NESTING (the caller reports the format error).
    template <typename T> bool readNested(T& item)
    {
        if (m_nesting >= MAX_NESTING)
            return false;
        ++m_nesting;
        item.read(*this);
        --m_nesting;
        return true;
    }

private:
    int32_t m_nesting = 0;
};

} // namespace SERI
