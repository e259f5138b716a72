/*
 * Passes each declared attribute on to the bound streamer, whose stream overload is picked by the
 * attribute's kind; a streamer must be bound before the first serialize.
 */
#include "serialisation/SERI/CSContext.h"

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/SERI/IStreamer.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

// Stores the pointer only; binding again sends later attributes to the new streamer.
void CSContext::bind(IStreamer* streamer)
{
    TCSI_ASSERT(streamer != nullptr);
    m_streamer = streamer;
}

void CSContext::serialize(ICollectionAttribute& attribute)
{
    TCSI_ASSERT(m_streamer != nullptr);
    m_streamer->stream(attribute);
}

void CSContext::serialize(CComplexAttribute& attribute)
{
    TCSI_ASSERT(m_streamer != nullptr);
    m_streamer->stream(attribute);
}

void CSContext::serialize(ISimpleAttribute& attribute)
{
    TCSI_ASSERT(m_streamer != nullptr);
    m_streamer->stream(attribute);
}

} // namespace SERI
