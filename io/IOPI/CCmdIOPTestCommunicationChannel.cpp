#include "io/IOPI/CCmdIOPTestCommunicationChannel.h"

#include "io/IOPI/ICommunicationChannel.h"
#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPTestCommunicationChannel::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Text", m_text);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

void CCmdIOPTestCommunicationChannel::doPrepare()
{
    m_channel = lookUp<ICommunicationChannel>(m_name);
    if (m_channel != nullptr)
        m_channel->open();
}

} // namespace IOPI
