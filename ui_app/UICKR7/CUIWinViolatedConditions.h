// The violated-conditions window: the popup that shows, one at a time, the machine conditions
// that stand in the way (presser foot up, feed dog raised, thread missing ...), each by its name
// in red on a grey-framed field with the card of its item number over it (a picture, a small
// animation or a text of what to do; an item without a card shows its name only), a blinking
// warning sign, arrows to step through the conditions, and "ESC" to cancel them all or, while a
// listed condition needs a confirmation, "OK" to confirm. Its logic half opens it while the
// model lists conditions. Each opening builds a new tree from the table in
// CUIWinViolatedConditionsLayout.cpp. Window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_utilities/UICUtil/IUIWinViolatedConditions.h"

namespace UICKR7
{

class CUIWinViolatedConditions : public UICUtil::IUIWinViolatedConditions
{
public:
    explicit CUIWinViolatedConditions(UICUtil::CUIModelViolatedConditions* model)
        : UICUtil::IUIWinViolatedConditions(model)
    {
    }
    ~CUIWinViolatedConditions() override = default;

    UIF::CUIFWidget* createLayout() override;

    static const CWindowLayout& layout();
};

} // namespace UICKR7
