// Writes a whole object file: opens the file through the buffered file writer, picks the form
// (text, XML or binary) from the mode or the file name, and forwards every stream operation to
// an inner streamer of that form whose context comes back through this wrapper. In XML the
// contents are framed by one "OBJECT" element, whose end is written at close or when the
// wrapper is destroyed. The file is written whole (CBufferedFileWriter): close puts it in its
// place and answers whether it is kept; without close, it takes its place when the last
// reference to its writer goes, unless something failed.
//
// Modes: 0 from the name ("xml" anywhere in any letter case: XML, else "txt": text, else
// binary), 1 text, 2 XML, any other value binary. A file that cannot be opened leaves the
// wrapper without inner streamer (isOk false, state 2). A writer that fails part-way makes the
// remaining operations do nothing and the state 2. Used on one thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/SERI/IOutputStreamer.h"

#include <memory>
#include <string>
#include <vector>

namespace SERI
{

class CBufferedFileWriter;

class CTextFileOutput : public IOutputStreamer
{
public:
    enum EMode
    {
        eFromName = 0,
        eText = 1,
        eXml = 2,
        eBinary = 3
    };

    CTextFileOutput(const std::string& fileName, int mode);
    CTextFileOutput(int locationFlag, const std::string& fileName, int mode);
    // writer must be given and ok; mode 0 counts as binary here.
    CTextFileOutput(RcPtr<BTI::ITypedWriter> writer, int mode);
    ~CTextFileOutput() override;
    CTextFileOutput(const CTextFileOutput&) = delete;
    CTextFileOutput& operator=(const CTextFileOutput&) = delete;

    // The form a name stands for in mode 0.
    static int modeFromName(const std::string& fileName);

    bool isOk() override;
    int32_t getState() const override;
    std::vector<IReference*>* getReferenceList() override { return &m_references; }
    void flush() override;
    // Ends the contents and, for a file this wrapper opened, puts the file in its place; true
    // when everything written is kept. Writes after it go nowhere.
    bool close();
    int getCurrentPos() override;

    ISerContext& getContext() override;
    void releaseContext() override;
    void setCurrentPos(int position) override;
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
    void writeComplexAttribute(CComplexAttribute& attribute) override;
    void writeSimpleAttribute(ISimpleAttribute& attribute) override;
    void writeCollection(ICollectionAttribute& attribute) override;
    void writeComplexType(IComplexType& object) override;
    void writeChars(const char* data, int length) override;

private:
    void open();
    // The inner streamer when the file can still be written; null otherwise.
    IOutputStreamer* target();

    int m_mode;
    RcPtr<BTI::ITypedWriter> m_writer;
    // The file's writer when this wrapper opened the file; null for a writer given to it.
    CBufferedFileWriter* m_fileWriter = nullptr;
    bool m_closed = false;
    std::unique_ptr<IOutputStreamer> m_inner;
    std::vector<IReference*> m_references;
};

} // namespace SERI
