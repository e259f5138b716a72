// The clock window: the popup in which the user reads and sets the time of the user interface's
// clock, sets the alarm time, switches the alarm on and off, chooses the 12- or 24-hour display
// and edits the alarm text. The logic half (UICUtil::CUIClock::IUIWinClock) loads the models at
// each opening and applies what changed on "ok"; this half builds a fresh tree at each opening
// from the table in CUIWinClockLayout.cpp. While the alarm page shows, the stitch-width knob
// turns the alarm hour and the stitch-length knob the alarm minute (the main application's
// encoder map, not owned). Window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_utilities/UICUtil/CUIClock.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

namespace UICKR7
{

class CUIWinClock : public UICUtil::CUIClock::IUIWinClock
{
public:
    explicit CUIWinClock(UICUtil::CUIManualIncrementEncoder::CMIEMapAction* encoderMap)
        : m_encoderMap(encoderMap)
    {
    }
    ~CUIWinClock() override = default;

    UIF::CUIFWidget* createLayout() override;

    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* getEncoderMap() const
    {
        return m_encoderMap;
    }

    static const CWindowLayout& layout();

private:
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* m_encoderMap;
};

} // namespace UICKR7
