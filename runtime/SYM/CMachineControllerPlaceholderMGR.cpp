#include "runtime/SYM/CMachineControllerPlaceholderMGR.h"

#include "runtime/MSBI/CMsgSystemInitialized.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/SYM/CBootLog.h"
#include "runtime/SYM/CSystemMGR.h"

namespace SYM
{

void CMachineControllerPlaceholderMGR::create()
{
    auto* manager = new CMachineControllerPlaceholderMGR();
    SYMI::registerThreadOwner(manager);
    // The runner that the system manager makes for it owns it from here on.
    CSystemMGR::getInstance()->registerSubSystem(manager);
}

void CMachineControllerPlaceholderMGR::onSystemInitialized()
{
    MSGI::startMessaging();
    CBootLog::write(getName(), "messaging started");
    // The bus has finished its initialise step by now: nothing sent to it is lost.
    if (MSBI::IMsgBus* bus = MSBI::IMsgBusMGR::findMsgBus())
        bus->sendMsg(new MSBI::CMsgSystemInitialized(""));
}

} // namespace SYM
