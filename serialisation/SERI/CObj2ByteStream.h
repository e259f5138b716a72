// The output streamer of the binary object format: writes a graph of serialisable objects
// through any typed writer, untagged. A top-level object is its class name, object id (16-bit)
// and version (32-bit) followed by its attributes in declaration order; a nested object is its
// class name ("NULL" for an empty dynamic slot) and its attributes; a collection is its
// element count (32-bit) and its elements. Nothing marks an end: the reader declares the same
// attributes in the same order. The writer and the reference list stay the caller's. Belongs
// to the thread that streams.
#pragma once

#include "serialisation/SERI/AWriterStreamer.h"

#include <vector>

namespace SERI
{

class CObj2ByteStream : public AWriterStreamer
{
public:
    // references: where references met are collected (null: not collected).
    CObj2ByteStream(BTI::ITypedWriter* writer, std::vector<IReference*>* references);
    // The context is bound to outer, so that attributes declared through it reach the outer
    // streamer that wraps this one.
    CObj2ByteStream(BTI::ITypedWriter* writer, IStreamer* outer,
                    std::vector<IReference*>* references);

    bool isOk() override;

    using IOutputStreamer::write;
    void write(unsigned char value) override;
    void write(const BTI::CByteArray& value) override;
    void write(bool value) override;
    void write(char value) override;
    void write(const std::string& value) override;
    void write(double value) override;
    void write(float value) override;
    void write(int32_t value) override;
    void write(uint32_t value) override;
    void write(int16_t value) override;
    void write(uint16_t value) override;

    void writeComplexType(IComplexType& object) override;
    void writeSimpleAttribute(ISimpleAttribute& attribute) override;
    void writeCollection(ICollectionAttribute& attribute) override;
    void writeComplexAttribute(CComplexAttribute& attribute) override;

protected:
    // Sets state 2 and reports once when the writer has failed.
    void checkWriter();
};

} // namespace SERI
