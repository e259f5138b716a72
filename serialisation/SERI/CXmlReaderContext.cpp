/*
 * Hands each attribute to the streamer stored by bind, which therefore has to run before the first
 * serialize.
 */
#include "serialisation/SERI/CXmlReaderContext.h"

#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/ISimpleAttribute.h"
#include "serialisation/SERI/IStreamer.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

void CXmlReaderContext::bind(IStreamer* streamer)
{
    // Binding the same streamer again passes; null, or a different streamer once one is set, fails
    // the assertion.
    TCSI_ASSERT(streamer != nullptr && (m_streamer == nullptr || m_streamer == streamer));
    m_streamer = streamer;
}

void CXmlReaderContext::serialize(ICollectionAttribute& attribute)
{
    TCSI_ASSERT(m_streamer != nullptr);
    m_streamer->stream(attribute);
}

void CXmlReaderContext::serialize(CComplexAttribute& attribute)
{
    TCSI_ASSERT(m_streamer != nullptr);
    m_streamer->stream(attribute);
}

void CXmlReaderContext::serialize(ISimpleAttribute& attribute)
{
    TCSI_ASSERT(m_streamer != nullptr);
    // The parameter's declared type selects the stream overload, so each serialize needs its own
    // body.
    m_streamer->stream(attribute);
}

} // namespace SERI
