/*
 * Turns four sewing requests into messages for the sewing controller. Each doExecute passes
 * postSewRequest its own class name, for the trace, and a lambda that builds the message; the
 * helper looks the bus up afresh, runs the lambda and sends the result. No state is kept between
 * calls.
 */
#include "ui_subapps/UICSew/CUIActionSewBus.h"

#include "parameters/PARI/EParameterLayer.h"
#include "runtime/MSBI/CMsgSewResetStitchSettings.h"
#include "runtime/MSBI/CMsgSewRewindToStart.h"
#include "runtime/MSBI/CMsgSewSaveStitchSettings.h"
#include "runtime/MSBI/IMsgBus.h"
#include "ui_subapps/UICSew/UICSewTraceZone.h"
#include "ui_utilities/UICUtil/UICUtilMsgBus.h"

namespace UICSew
{

namespace
{

// The message is made only when there is a bus to take it.
template <class Make> void postSewRequest(const char* action, Make make)
{
    MSBI::IMsgBus* bus = UICUtil::findMsgBus();
    if (bus == nullptr)
    {
        traceError(std::string(action) + ": no message bus; the request is not sent");
        return;
    }
    // make() runs behind the null check, so no message object is allocated that nobody would take
    // over.
    bus->sendMsg(make());
}

} // namespace

void CUIActionSewClearStitchSettings::doExecute(int)
{
    postSewRequest("CUIActionSewClearStitchSettings",
                   [] { return new MSBI::CMsgSewResetStitchSettings(PARI::TEMP); });
}

void CUIActionSewResetStitchSettings::doExecute(int)
{
    postSewRequest("CUIActionSewResetStitchSettings",
                   [] { return new MSBI::CMsgSewResetStitchSettings(PARI::USER); });
}

void CUIActionSewSaveStitchSettings::doExecute(int)
{
    postSewRequest("CUIActionSewSaveStitchSettings",
                   [] { return new MSBI::CMsgSewSaveStitchSettings(); });
}

void CUIActionSewRewindToStart::doExecute(int)
{
    postSewRequest("CUIActionSewRewindToStart", [] { return new MSBI::CMsgSewRewindToStart(); });
}

} // namespace UICSew
