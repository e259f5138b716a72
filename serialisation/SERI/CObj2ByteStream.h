// The output streamer of the binary object format: writes a graph of serialisable objects
// through any typed writer, untagged. A top-level object is its class name, object id (16-bit)
// and version (32-bit) followed by its attributes in declaration order; a nested object is its
// class name ("NULL" for an empty dynamic slot) and its attributes; a collection is its
// element count (32-bit) and its elements. Nothing marks an end: the reader declares the same
// attributes in the same order. The writer and the reference list stay the caller's. Belongs
// to the thread that streams.
#pragma once

#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/SERI/CSContext.h"
#include "serialisation/SERI/IOutputStreamer.h"

#include <vector>

namespace SERI {

class CObj2ByteStream : public IOutputStreamer
{
public:
    // references: where references met are collected (null: not collected).
    CObj2ByteStream(BTI::ITypedWriter* writer, std::vector<IReference*>* references);
    // The context is bound to outer, so that attributes declared through it reach the outer
    // streamer that wraps this one.
    CObj2ByteStream(BTI::ITypedWriter* writer, IStreamer* outer, std::vector<IReference*>* references);

    ISerContext& getContext() override { return m_context; }
    void releaseContext() override {}
    std::vector<IReference*>* getReferenceList() override { return m_references; }
    void flush() override;
    int getCurrentPos() override;
    void setCurrentPos(int position) override;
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
    void writeChars(const char* data, int length) override;

    void writeComplexType(IComplexType& object) override;
    void writeSimpleAttribute(ISimpleAttribute& attribute) override;
    void writeCollection(ICollectionAttribute& attribute) override;
    void writeComplexAttribute(CComplexAttribute& attribute) override;

protected:
    BTI::ITypedWriter* getWriter() const { return m_writer; }
    // Sets state 2 and reports once when the writer has failed.
    void checkWriter();

private:
    template <typename T>
    void put(const T& value);

    CSContext m_context;
    std::vector<IReference*>* m_references;
    BTI::ITypedWriter* m_writer;
};

} // namespace SERI
