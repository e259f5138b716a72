#include "stitch_regulator/ASL/CPage.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace ASL
{

CMEMORYPOOL_DEFINE(CPage, CPage::POOL_BLOCKS)

namespace
{

// Set and read on the stitch-regulator thread; atomic so that tests on other threads may read.
std::atomic<uint16_t> s_pageSize{64};

} // namespace

void CPage::read(SERI::IInputStreamer&)
{
    TCSI_FAIL("a foot firmware page is cut by the image reader, not read on its own");
}

void CPage::write(SERI::IOutputStreamer&)
{
    TCSI_FAIL("a foot firmware page cannot be written");
}

void CPage::setPageSize(uint16_t words)
{
    s_pageSize.store(words);
}

uint16_t CPage::getPageSize()
{
    return s_pageSize.load();
}

uint8_t CPage::getByte(uint32_t index) const
{
    TCSI_ASSERT(index < m_byteCount);
    return m_data[index];
}

} // namespace ASL
