// One flash page of the foot's application image, ready for the download: its bytes in image
// order and the flash word address of its first byte. Pages are cut from an image by the image
// reader (CImageReader); the page size in 16-bit words is one value for all pages, the one the
// foot last reported. Pages come from the pool "CPage" of 64 blocks (an image of 64 pages);
// further pages come from the heap and the pool says so by name. Used on the stitch-regulator
// subsystem's thread only.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "serialisation/SERI/ISerializable.h"

#include <cstdint>
#include <vector>

namespace ASL
{

class CPage : public SERI::ISerializable
{
    CMEMORYPOOL_DECLARE(CPage)

public:
    static constexpr uint16_t POOL_BLOCKS = 64;
    // The largest page the fill command carries: 128 words, 256 bytes.
    static constexpr uint16_t MAX_PAGE_WORDS = 128;

    CPage() = default;
    CPage(uint32_t wordAddress, std::vector<uint8_t> data)
        : m_data(std::move(data)), m_byteCount(static_cast<uint32_t>(m_data.size())),
          m_wordAddress(wordAddress)
    {
    }

    // Pages are cut by the image reader, which carries a record across a page boundary; a page
    // alone cannot, so reading one from a stream is a broken invariant, as writing one is.
    void read(SERI::IInputStreamer& streamer) override;
    const char* getName() const override { return "PAGE"; }
    void write(SERI::IOutputStreamer& streamer) override;

    static void setPageSize(uint16_t words);
    static uint16_t getPageSize();

    uint32_t getByteCount() const { return m_byteCount; }
    uint32_t getWordAddress() const { return m_wordAddress; }
    // A byte outside the page is a broken invariant.
    uint8_t getByte(uint32_t index) const;
    const std::vector<uint8_t>& getData() const { return m_data; }

private:
    std::vector<uint8_t> m_data;
    uint32_t m_byteCount = 0;
    uint32_t m_wordAddress = 0;
};

} // namespace ASL
