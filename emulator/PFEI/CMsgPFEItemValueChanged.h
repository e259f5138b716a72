// The new value of an output item, sent on every change: goes only to the receivers subscribed
// under its item id (the panels' item models). It also carries, unserialised, the host's
// millisecond tick count read when it was made.
#pragma once

#include "emulator/PFEI/TItemRoutedMessage.h"
#include "platform/win/WinTickCount.h"

#include <cstdint>

namespace PFEI
{

class CMsgPFEItemValueChanged : public TItemRoutedMessage<CMsgPFEItemValueChanged>
{
    MSGI_MESSAGE_BASE(CMsgPFEItemValueChanged, 50000)

public:
    CMsgPFEItemValueChanged() = default;
    CMsgPFEItemValueChanged(std::string itemId, double value)
        : TItemRoutedMessage(std::move(itemId), value)
    {
    }
    CMsgPFEItemValueChanged(std::string itemId, double value, MSGI::IMsgReceiverList* route)
        : TItemRoutedMessage(std::move(itemId), value, route)
    {
    }

    uint32_t getTimeStamp() const { return m_timeStamp; }

    using CMsgPFEItemValueChangedSender = MSGI::TMsgSender<CMsgPFEItemValueChanged>;
    using CMsgPFEItemValueChangedReceiver = Receiver;

private:
    uint32_t m_timeStamp = WinTickCount::get();
};

} // namespace PFEI
