/*
 * Keeps the two clock registrations in atomic pointers; a setter replaces the earlier pointer
 * without taking ownership, so an owner has to store null before it goes.
 */
#include "ui_utilities/UICI/UICIClockRegistry.h"

#include <atomic>

namespace UICI
{

namespace
{
std::atomic<UIF::CUIFPresentationModel*> s_uiClockTimeModel{nullptr};
std::atomic<IUIAction*> s_clockWindowAction{nullptr};
} // namespace

void setUIClock(UIF::CUIFPresentationModel* timeModel)
{
    s_uiClockTimeModel.store(timeModel);
}

UIF::CUIFPresentationModel* getUIClock()
{
    return s_uiClockTimeModel.load();
}

void setClockWindow(IUIAction* popupAction)
{
    s_clockWindowAction.store(popupAction);
}

IUIAction* getClockWindow()
{
    return s_clockWindowAction.load();
}

} // namespace UICI
