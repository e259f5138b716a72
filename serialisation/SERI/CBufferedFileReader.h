// The typed reader of object files: finds the file through the file access factory, buffers it
// and hands every value to an inner reader of the file's form (text values for text and XML,
// binary values for binary). A binary file is read through an 8192-byte window; text files,
// container members and imported files are read whole. A name "container|member" is opened
// only through the container factory. Otherwise the file is looked for under its path, then
// under its base name in the external media folder "PC_CARD\AppData\", then under its base
// name alone; with the import request (which the caller makes only for the data files of the
// class it reads) a file found in either of the first two places is copied under its base name
// into the current folder: never under a name the machine keeps (FSAI::CMachineFiles), and a
// file from a memory card only when the trust list holds the digest of its bytes. The copy
// replaces the local file only when it was written whole, the local file it replaces is kept as
// "<name>.bak", and a copy that fails leaves the local file as it was and is reported as a
// read/write error; a copy left out is traced with the reason. Names that
// climb out of their folder ("..") are refused and reported. Scripts, which run with the
// machine's rights, are opened from the machine's own folders only: neither the card's folder
// nor any path on a memory card is tried. Opened once, by the constructor; belongs to one
// thread.
#pragma once

#include "serialisation/BTI/ITypedReader.h"
#include "serialisation/SERI/SERIStreamErrors.h"

#include <cstdint>
#include <memory>
#include <string>

namespace SERI
{

class CStringBufferReader;

// Where a file may come from: the machine's folders or else the memory card's folder (data), or
// the machine's folders only (scripts).
enum class EFileSource
{
    eMachineOrCard,
    eMachineOnly
};

class CBufferedFileReader : public BTI::ITypedReader
{
public:
    // The most bytes a file or container member may have to be read whole into memory; a
    // larger one is refused (not ok) with a read/write error report that says so.
    static constexpr uint32_t WHOLE_FILE_LIMIT = 64u << 20;
    // A whole read takes the file in pieces of this many bytes, asking the thread's stop scope
    // (CWholeReadStop) before each one.
    static constexpr uint32_t WHOLE_READ_PIECE = 1u << 20;

    // While one lives on a thread, the whole reads of that thread ask its query before every
    // piece they read and give up once it answers true: the reader is then not ok and says
    // nothing (the one who stops says why, if anyone). A script load that the machine's end
    // stops so need not first inflate or copy the rest of a large file. Scopes nest; the
    // innermost one is asked. A scope belongs to the thread that made it.
    class CWholeReadStop
    {
    public:
        using Query = bool (*)();
        explicit CWholeReadStop(Query query);
        ~CWholeReadStop();
        CWholeReadStop(const CWholeReadStop&) = delete;
        CWholeReadStop& operator=(const CWholeReadStop&) = delete;

        // Whether the calling thread's innermost scope answers that its reads are to stop;
        // false when it has none.
        static bool stopped();

    private:
        Query m_query;
        CWholeReadStop* m_outer;
    };

    // mode: 1 text, 2 XML, 3 binary.
    CBufferedFileReader(const std::string& fileName, const std::string& location, int mode,
                        bool import, EFileSource source = EFileSource::eMachineOrCard);
    ~CBufferedFileReader() override;
    CBufferedFileReader(const CBufferedFileReader&) = delete;
    CBufferedFileReader& operator=(const CBufferedFileReader&) = delete;

    int getCurrentPos() override;
    bool isOk() override { return m_inner != nullptr && m_inner->isOk(); }

    // Callers ask isOk before reading.
    ITypedReader& read(char& value) override { return m_inner->read(value); }
    ITypedReader& read(BTI::CByteArray& value) override { return m_inner->read(value); }
    ITypedReader& read(uint16_t& value) override { return m_inner->read(value); }
    ITypedReader& read(uint32_t& value) override { return m_inner->read(value); }
    ITypedReader& read(std::string& value) override { return m_inner->read(value); }
    ITypedReader& read(int16_t& value) override { return m_inner->read(value); }
    ITypedReader& read(int32_t& value) override { return m_inner->read(value); }
    ITypedReader& read(float& value) override { return m_inner->read(value); }
    ITypedReader& read(double& value) override { return m_inner->read(value); }
    ITypedReader& read(unsigned char& value) override { return m_inner->read(value); }
    ITypedReader& read(bool& value) override { return m_inner->read(value); }
    int readBytes(void* data, int length) override { return m_inner->readBytes(data, length); }
    int readChars(void* data, int length) override { return m_inner->readChars(data, length); }
    void setCurrentPos(int position) override { m_inner->setCurrentPos(position); }

    // The inner reader of a text or XML file, for scanning its text in place; null otherwise.
    CStringBufferReader* getTextReader() const { return m_text; }

private:
    // Stream errors met while this file is read name it.
    CStreamFileScope m_fileScope;
    std::unique_ptr<char[]> m_buffer;
    std::unique_ptr<BTI::ITypedReader> m_inner;
    CStringBufferReader* m_text = nullptr;
};

} // namespace SERI
