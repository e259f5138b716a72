// What the stitch-regulator controller registers with the foot's UART device: the device's
// callbacks, which come on the device's own thread, become events of the foot reader and writer.
// It touches no state of its own; the events it queues are the ones the reader and writer made
// once, so a notification that arrives while the last one still waits queues the same object
// again.
#pragma once

#include "io/IOPI/IUartDeviceCB.h"

namespace ASL
{

class CZLTReader;
class CZLTWriter;

class CUartDeviceCB : public IOPI::IUartDeviceCB
{
public:
    CUartDeviceCB(CZLTReader& reader, CZLTWriter& writer) : m_reader(reader), m_writer(writer) {}

    void onUartError(int code) override;
    void onDataReceived() override;
    void onDataSent() override;

private:
    CZLTReader& m_reader;
    CZLTWriter& m_writer;
};

} // namespace ASL
