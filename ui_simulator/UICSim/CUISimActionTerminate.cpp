#include "ui_simulator/UICSim/CUISimActionTerminate.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "runtime/SYM/CSystemMGR.h"
#include "ui_framework/UIF/UIFKit.h"

namespace UICSim
{

void CUISimActionTerminate::execute(UIF::CUIFWidget*)
{
    if (SYM::CSystemMGR::hasInstance())
    {
        SYM::CSystemMGR::requestTermination();
        return;
    }
    // The close message ends the presentation manager's loop, and any modal run inside it.
    PegPresentationManager* pm = UIF::getPresentationManager();
    if (pm == nullptr)
        return;
    const PegMessage close(UIF::ePegMsgClose, pm);
    pm->message(close);
    if (PegMessageQueue* queue = UIF::getMessageQueue())
        queue->push(close);
}

} // namespace UICSim
