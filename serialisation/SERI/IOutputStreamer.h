// A streamer that writes objects in one format. The five stream entry points write only while
// the state is ok. Typed writes called directly reach the writer whatever the state; each
// format decides what they do. The long forms are the system's 32-bit long.
#pragma once

#include "serialisation/BTI/CByteArray.h"
#include "serialisation/SERI/IStreamer.h"

#include <cstdint>
#include <string>

namespace SERI
{

class IOutputStreamer : public IStreamer
{
public:
    void stream(ISerializable& object) override;
    void stream(CComplexAttribute& attribute) override;
    void stream(ICollectionAttribute& attribute) override;
    void stream(IComplexType& object) override;
    void stream(ISimpleAttribute& attribute) override;
    // For each reference in list order, while the state stays ok: its object, when it has one.
    void streamReferences() override;

    virtual void flush() = 0;
    virtual void write(unsigned char value) = 0;
    virtual void write(const BTI::CByteArray& value) = 0;
    virtual void write(bool value) = 0;
    virtual void write(char value) = 0;
    virtual void writeComplexAttribute(CComplexAttribute& attribute) = 0;
    virtual void write(const std::string& value) = 0;
    virtual void write(double value) = 0;
    virtual void write(float value) = 0;
    virtual void write(int32_t value) = 0;
    virtual void write(uint32_t value) = 0;
    virtual void write(int16_t value) = 0;
    virtual void write(uint16_t value) = 0;
    // The object's own write, with this streamer.
    virtual void writeSerializable(ISerializable& object);
    virtual void writeSimpleAttribute(ISimpleAttribute& attribute) = 0;
    virtual void writeCollection(ICollectionAttribute& attribute) = 0;
    virtual void writeComplexType(IComplexType& object) = 0;
    virtual void writeChars(const char* data, int length) = 0;

    // A text is a string; without this a literal would silently become a bool.
    void write(const char* text) { write(std::string(text != nullptr ? text : "")); }
};

} // namespace SERI
