#include "sensors_inputs/KICS/CKeyInputControl.h"

#include "runtime/MSBI/CMsgSimKeyPressed.h"
#include "runtime/MSBI/CMsgSimKeyReleased.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace KICS
{

namespace
{

OMThread* checkedThread(OMThread* thread)
{
    TCSI_ASSERT(thread != nullptr);
    return thread;
}

} // namespace

CKeyInputControl::CKeyInputControl(OMThread* thread)
    : TTerminableBusClient(checkedThread(thread), {KEY_PRESSED_ID, KEY_RELEASED_ID})
{
}

void CKeyInputControl::handle(MSBI::CMsgSimKeyPressed& message)
{
    // A press dropped for lack of pool blocks is traced by the sender.
    (void)send(message.getKey(), true);
}

void CKeyInputControl::handle(MSBI::CMsgSimKeyReleased& message)
{
    (void)send(message.getKey(), false);
}

} // namespace KICS
