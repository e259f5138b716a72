// The typed reader of the binary object format straight from a file: an 8192-byte window of
// the file is kept in memory and moved as reading goes on; reads larger than the window go
// from the file straight into the caller's memory. Values are laid out as CBinaryBufferReader
// reads them. The reader turns not ok at the first read beyond the end of the file and stays
// so (positioning works only while ok). Belongs to the thread that made it.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"
#include "persistence/FSAI/IReader.h"
#include "serialisation/BTI/ITypedReader.h"

#include <cstdint>
#include <memory>
#include <string>

namespace SERI
{

class CBinaryReader : public BTI::ITypedReader
{
public:
    // An empty handle, or a file reader that is not ok, leaves the reader not ok.
    explicit CBinaryReader(RcHandle<FSAI::IReader> file);
    ~CBinaryReader() override;
    CBinaryReader(const CBinaryReader&) = delete;
    CBinaryReader& operator=(const CBinaryReader&) = delete;

    int getCurrentPos() override;
    bool isOk() override { return m_ok; }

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
    ITypedReader& read(bool& value) override;

    int readBytes(void* data, int length) override;
    int readChars(void* data, int length) override;
    void setCurrentPos(int position) override;

private:
    static constexpr int kWindowSize = 8192;

    bool check(int width);
    bool take(uint64_t& bits, int width);

    std::unique_ptr<char[]> m_window;
    const char* m_current;
    int m_windowOffset = 0;
    int m_windowLength = 0;
    bool m_ok = false;
    int m_fileSize = 0;
    RcHandle<FSAI::IReader> m_file;
};

} // namespace SERI
