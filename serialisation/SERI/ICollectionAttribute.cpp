#include "serialisation/SERI/ICollectionAttribute.h"

#include "serialisation/SERI/IStreamer.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

ICollectionAttribute::ICollectionAttribute(const char* name, int32_t size)
    : m_name(name != nullptr ? name : ""), m_size(size)
{
    TCSI_ASSERT(size >= 0);
}

void ICollectionAttribute::accept(IStreamer& streamer)
{
    streamer.stream(*this);
}

} // namespace SERI
