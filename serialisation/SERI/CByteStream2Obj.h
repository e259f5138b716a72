// The input streamer of the binary object format, the mirror of CObj2ByteStream: reads a
// graph of serialisable objects through any typed reader. The reader runs dry or meets a
// wrong class name without harm: the streamer sets its state (2 read failure, 3 bad format),
// reports it, and every later attribute is skipped; a value whose bytes are missing is left
// unchanged. The reader and the reference list stay the caller's. Belongs to the thread that
// streams.
#pragma once

#include "serialisation/BTI/ITypedReader.h"
#include "serialisation/SERI/CSContext.h"
#include "serialisation/SERI/IInputStreamer.h"

#include <string>
#include <vector>

namespace SERI
{

class CByteStream2Obj : public IInputStreamer
{
public:
    // reader must be given; references: where references met are collected (null: not).
    CByteStream2Obj(BTI::ITypedReader* reader, std::vector<IReference*>* references);
    // The context is bound to outer, so that attributes declared through it reach the outer
    // streamer that wraps this one.
    CByteStream2Obj(BTI::ITypedReader* reader, IStreamer* outer,
                    std::vector<IReference*>* references);

    ISerContext& getContext() override { return m_context; }
    void releaseContext() override {}
    std::vector<IReference*>* getReferenceList() override { return m_references; }
    int getCurrentPos() override { return m_reader->getCurrentPos(); }
    // Only a reader that is ok may be positioned.
    void setCurrentPos(int position) override;
    bool isOk() override;

    void read(unsigned char& value) override;
    void read(BTI::CByteArray& value) override;
    void read(float& value) override;
    void read(uint16_t& value) override;
    void read(uint32_t& value) override;
    void read(std::string& value) override;
    void read(int16_t& value) override;
    void read(int32_t& value) override;
    void read(double& value) override;
    void read(char& value) override;
    void read(bool& value) override;
    int readChars(void* data, int length) override;

    void readComplexType(IComplexType& object) override;
    void readSimpleAttribute(ISimpleAttribute& attribute) override;
    void readCollection(ICollectionAttribute& attribute) override;
    void readComplexAttribute(CComplexAttribute& attribute) override;

protected:
    BTI::ITypedReader* getReader() const { return m_reader; }
    // Sets state 2 and reports when the reader has run dry; true when it is still ok.
    bool checkReader(const char* name);
    void formatError(const char* name);

private:
    template <typename T> void get(T& value);

    std::string m_scratch;
    CSContext m_context;
    std::vector<IReference*>* m_references;
    BTI::ITypedReader* m_reader;
};

} // namespace SERI
