// The two process-wide registrations through which screens find the clock: the time model of
// the user interface's clock (registered by the clock while it exists) and the clock popup's
// action (registered by the clock window while it exists; running it opens or closes the
// popup). Both are null before their owner exists and after it is gone; callers test for null.
// Written and read on the window thread.
#pragma once

namespace UIF
{
class CUIFPresentationModel;
}

namespace UICI
{

class IUIAction;

void setUIClock(UIF::CUIFPresentationModel* timeModel);
UIF::CUIFPresentationModel* getUIClock();

void setClockWindow(IUIAction* popupAction);
IUIAction* getClockWindow();

} // namespace UICI
