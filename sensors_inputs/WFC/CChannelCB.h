// The radio receiver channel's callback: hands every notification to the reader, the writer
// and the controller as events, so that all their work happens on the wireless foot control's
// thread. Called on the channel's threads; owns none of the three.
#pragma once

#include "io/IOPI/ICommunicationChannelCB.h"

#include <cstdint>

namespace WFC
{

class CWFCReader;
class CWFCWriter;

class CChannelCB : public IOPI::ICommunicationChannelCB
{
public:
    // The controller hears connections and disconnections; it may be null.
    CChannelCB(CWFCReader& reader, CWFCWriter& writer, IOPI::ICommunicationChannelCB* controller)
        : m_reader(reader), m_writer(writer), m_controller(controller)
    {
    }

    void onConnected() override;
    void onDisconnected() override;
    void onDataReceived(uint32_t count) override;
    void onDataSent(uint32_t count) override;
    void onChannelClosed() override;

private:
    CWFCReader& m_reader;
    CWFCWriter& m_writer;
    IOPI::ICommunicationChannelCB* m_controller;
};

} // namespace WFC
