// An archive held in memory, owned by the caller, as a ZIP data source. Used to read archives
// that are not files (and by the fuzz targets to parse arbitrary bytes). Any thread, one at a time.
#pragma once

#include "persistence/PLA/IZIPDataSource.h"

#include <cstddef>

namespace PLA
{

class CZIPMemorySource : public IZIPDataSource
{
public:
    // The bytes stay the caller's and must outlive the source; sizes beyond 32 bits are cut.
    CZIPMemorySource(const void* data, size_t size);

    uint32_t getSize() const override { return m_size; }
    int32_t readAt(uint32_t offset, void* buffer, int32_t length) override;

private:
    const unsigned char* m_data;
    uint32_t m_size;
};

} // namespace PLA
