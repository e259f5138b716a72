// A byte stream written to a file. Made by the file access factory and owned by the caller,
// who deletes it (which closes the file). The ok flag turns false on a write, seek, flush or
// close error and stays false: bytes that did not reach the file are a failure of the
// operation that wrote them, never a silent success. A caller that must know whether its bytes
// reached the file closes the writer and checks the answer (a full disk may show only there,
// when the last buffered bytes go out). Calling anything but isOk and close on a writer whose
// file did not open is a broken invariant. One thread at a time.
#pragma once

namespace FSAI
{

class IWriter
{
public:
    IWriter() = default;
    virtual ~IWriter() = default;
    IWriter(const IWriter&) = delete;
    IWriter& operator=(const IWriter&) = delete;

    virtual int tell() = 0;
    virtual bool isOk() = 0;
    // whence: 0 from the start, 1 from the current position, 2 from the end.
    virtual void seek(int offset, int whence) = 0;
    // Writes the bytes and answers how many were written.
    virtual int write(const void* data, int length) = 0;
    // Hands every buffered byte to the host; answers isOk.
    virtual bool flush() = 0;
    // flush, then makes the host put the file's bytes on the medium (they survive a power cut);
    // answers isOk.
    virtual bool sync() = 0;
    // flush and close the file; answers whether every byte written reached the file. Later
    // calls answer the same and do nothing.
    virtual bool close() = 0;
};

} // namespace FSAI
