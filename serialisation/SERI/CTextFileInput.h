// Reads a whole object file: finds and opens the file through the buffered file reader (under
// a location, in a container, or in the import folder unless the source is the machine only), picks
// the form (text, XML or binary) from the mode or the file name, and forwards every stream
// operation to an inner streamer of that form. In XML the contents must be framed by one "OBJECT"
// element, which may be preceded by one processing instruction (the usual XML declaration) and
// comments; a file without it is a format error from the start. The end of the frame is read when
// the wrapper is destroyed.
//
// Modes as for CTextFileOutput. A file that cannot be found or opened leaves the wrapper
// without inner streamer (isOk false, state 2). Used on one thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "serialisation/BTI/ITypedReader.h"
#include "serialisation/SERI/CBufferedFileReader.h"
#include "serialisation/SERI/IInputStreamer.h"

#include <memory>
#include <string>
#include <vector>

namespace SERI
{

class CTextFileInput : public IInputStreamer
{
public:
    CTextFileInput(const std::string& fileName, int mode);
    CTextFileInput(const std::string& fileName, const std::string& location, int mode, bool import,
                   EFileSource source = EFileSource::eMachineOrCard);
    // reader must be given; mode 0 counts as binary here.
    CTextFileInput(RcPtr<BTI::ITypedReader> reader, int mode);
    ~CTextFileInput() override;
    CTextFileInput(const CTextFileInput&) = delete;
    CTextFileInput& operator=(const CTextFileInput&) = delete;

    bool isOk() override;
    int32_t getState() const override;
    std::vector<IReference*>* getReferenceList() override { return &m_references; }
    ISerContext& getContext() override;
    void releaseContext() override;
    int getCurrentPos() override;
    void setCurrentPos(int position) override;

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
    void readComplexAttribute(CComplexAttribute& attribute) override;
    void readCollection(ICollectionAttribute& attribute) override;
    void readSimpleAttribute(ISimpleAttribute& attribute) override;
    void readComplexType(IComplexType& object) override;
    void readSerializable(ISerializable& object) override;
    int readChars(void* data, int length) override;

private:
    void open();
    // The inner streamer while nothing has failed; null otherwise.
    IInputStreamer* source();

    RcPtr<BTI::ITypedReader> m_reader;
    int m_mode;
    std::unique_ptr<IInputStreamer> m_inner;
    std::vector<IReference*> m_references;
};

} // namespace SERI
