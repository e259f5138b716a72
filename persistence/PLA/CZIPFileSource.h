// An archive file as a ZIP data source, shared (through RcPtr) by the container that read its
// directory and by every member reader opened on it; it lives until the last of them lets go,
// also across a close of the container. Each read seeks and reads under the source's own
// mutex, so readers of one archive on different threads take turns only for the moment of one
// read, and readers of other archives never wait for them. Any thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "persistence/FSAI/IReader.h"
#include "persistence/PLA/IZIPDataSource.h"

#include <memory>

namespace PLA
{

class CZIPFileSource : public IZIPDataSource
{
public:
    // Takes the reader of the archive file, which must be open and ok.
    explicit CZIPFileSource(std::unique_ptr<FSAI::IReader> file);
    CZIPFileSource(const CZIPFileSource&) = delete;
    CZIPFileSource& operator=(const CZIPFileSource&) = delete;

    uint32_t getSize() const override { return m_size; }
    int32_t readAt(uint32_t offset, void* buffer, int32_t length) override;

private:
    CMutex m_mutex;
    std::unique_ptr<FSAI::IReader> m_file;
    uint32_t m_size = 0;
    // Where the file stands; a read that follows the previous one needs no seek.
    int64_t m_position = -1;
};

} // namespace PLA
