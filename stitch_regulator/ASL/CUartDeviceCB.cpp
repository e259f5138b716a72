/*
 * Passes the UART device's notifications on: errors and received data to the reader, completed
 * sending to the writer.
 */
#include "stitch_regulator/ASL/CUartDeviceCB.h"

#include "stitch_regulator/ASL/CZLTReader.h"
#include "stitch_regulator/ASL/CZLTWriter.h"

namespace ASL
{

void CUartDeviceCB::onUartError(int code)
{
    m_reader.onUartError(code);
}

void CUartDeviceCB::onDataReceived()
{
    m_reader.onStreamReceived();
}

void CUartDeviceCB::onDataSent()
{
    m_writer.onStreamSent();
}

} // namespace ASL
