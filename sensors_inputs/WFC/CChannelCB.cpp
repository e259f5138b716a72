/*
 * Passes each channel notification on to the reader, the writer or both; connection changes reach
 * the controller too, after reader and writer have heard them.
 */
#include "sensors_inputs/WFC/CChannelCB.h"

#include "sensors_inputs/WFC/CWFCReader.h"
#include "sensors_inputs/WFC/CWFCWriter.h"

namespace WFC
{

void CChannelCB::onConnected()
{
    m_reader.onChannelConnected();
    m_writer.onChannelConnected();
    if (m_controller != nullptr)
        m_controller->onConnected();
}

void CChannelCB::onDisconnected()
{
    m_reader.onChannelDisconnected();
    m_writer.onChannelDisconnected();
    if (m_controller != nullptr)
        m_controller->onDisconnected();
}

void CChannelCB::onDataReceived(uint32_t count)
{
    m_reader.processChannelReceived(static_cast<int>(count));
}

void CChannelCB::onDataSent(uint32_t)
{
    // The count is dropped; the writer learns only that data went out.
    m_writer.onChannelSent();
}

void CChannelCB::onChannelClosed()
{
    // The controller is not told of a closing.
    m_reader.onChannelClosed();
    m_writer.onChannelClosed();
}

} // namespace WFC
