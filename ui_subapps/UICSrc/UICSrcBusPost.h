// Posting a message on the message bus from the service pages: the bus takes the message over
// and delivers it on its own thread. Without a bus manager or a bus the message is released and
// nothing is sent; the answer says whether it went.
#pragma once

namespace MSBI
{
class IMsg;
}

namespace UICSrc
{

bool postOnBus(MSBI::IMsg* message);

} // namespace UICSrc
