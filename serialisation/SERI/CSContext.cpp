#include "serialisation/SERI/CSContext.h"

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/SERI/IStreamer.h"
#include "serialisation/SERI/SERIAssert.h"

namespace SERI {

void CSContext::bind(IStreamer* streamer)
{
    SERI_ASSERT(streamer != nullptr);
    m_streamer = streamer;
}

void CSContext::serialize(ICollectionAttribute& attribute)
{
    SERI_ASSERT(m_streamer != nullptr);
    m_streamer->stream(attribute);
}

void CSContext::serialize(CComplexAttribute& attribute)
{
    SERI_ASSERT(m_streamer != nullptr);
    m_streamer->stream(attribute);
}

void CSContext::serialize(ISimpleAttribute& attribute)
{
    SERI_ASSERT(m_streamer != nullptr);
    m_streamer->stream(attribute);
}

} // namespace SERI
