// The bobbin-winder speed window: the popup shown while the bobbin winder is switched on. The
// user chooses the bobbin's fill level (25, 50 or 100 %), sees the measured fill level, sets the
// winding speed (steps of 10 held to repeat, a reset to the default speed, or knob 1 over the
// whole range in one turn while the speed group shows) and starts or stops the winder with
// "StartStopBobbinWinder"; cancel only closes the window. Each opening builds a new tree from
// the table in CUIWinBobbinWinderSpeedLayout.cpp. Window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_utilities/UICUtil/IUIWinBobbinWinderSpeed.h"

namespace UICKR7
{

class CUIWinBobbinWinderSpeed : public UICUtil::IUIWinBobbinWinderSpeed
{
public:
    explicit CUIWinBobbinWinderSpeed(UICUtil::CUIModelBobbinWinderSpeed* model)
        : UICUtil::IUIWinBobbinWinderSpeed(model)
    {
    }
    ~CUIWinBobbinWinderSpeed() override = default;

    UIF::CUIFWidget* createLayout() override;

    static const CWindowLayout& layout();
};

} // namespace UICKR7
