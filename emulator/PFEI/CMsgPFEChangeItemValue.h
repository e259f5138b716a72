// A new value for an input item, from a panel: goes only to the receivers subscribed under its
// item id (the emulator's input items of that id), on their threads.
#pragma once

#include "emulator/PFEI/TItemRoutedMessage.h"

namespace PFEI
{

class CMsgPFEChangeItemValue : public TItemRoutedMessage<CMsgPFEChangeItemValue>
{
    MSGI_MESSAGE_BASE(CMsgPFEChangeItemValue, 1000)

public:
    using TItemRoutedMessage::TItemRoutedMessage;

    using CMsgPFEChangeItemValueSender = MSGI::TMsgSender<CMsgPFEChangeItemValue>;
    using CMsgPFEChangeItemValueReceiver = Receiver;
};

} // namespace PFEI
