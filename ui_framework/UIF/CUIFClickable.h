// The widget that turns a touch (pointer down, move, up) or an Enter or Space key into a press,
// a release, a click, an auto-repeated click (press mode 1: every 8 ticks of 50 ms) or a long
// press (press mode 2: once after 10 ticks). Style bit 8 clicks on the press itself; without it
// the click comes on release over the widget. Global press observers (the key click sound) hear
// every press. The buttons derive from it. Window thread only.
#pragma once

#include "ui_framework/UIF/CUIFWidget.h"

namespace UIF
{

class CUIFClickable : public CUIFWidget
{
public:
    enum EPressMode
    {
        ePressSingle = 0,
        ePressRepeat = 1,
        ePressLong = 2,
    };
    static constexpr uint16_t kFireOnPress = 0x0008;
    static constexpr uint16_t kRepeatTimer = 1;
    static constexpr int kRepeatTicks = 8;
    static constexpr int kLongPressTicks = 10;

    CUIFClickable(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id,
                  uint16_t style);
    ~CUIFClickable() override;

    int message(const PegMessage& msg) override;
    // The enable model (when set) and the widget base must both say enabled.
    bool isEnabled() override;

    virtual bool isPressed() { return m_pressed; }
    // Signal 8 to the parent, then the click actions.
    virtual void click();
    virtual void longPress();
    virtual void press();
    virtual void release();

    void setPressMode(int mode) { m_pressMode = mode; }
    int getPressMode() const { return m_pressMode; }
    void setEnableModel(CUIFPresentationModel* model);
    CUIFPresentationModel* getEnableModel() const { return m_enableModel; }

    static void addGlobalPressObserver(IUIFActionCB* action);
    static void removeGlobalPressObserver(IUIFActionCB* action);
    static void notifyGlobalPressObservers(CUIFClickable* clickable);

private:
    void stopRepeat();
    bool holdsCapture() const { return (getStatusFlags() & PegStatus::HasCapture) != 0; }
    bool isInside(PegPoint p) const { return mReal.contains(p); }

    int m_pressMode = ePressSingle;
    bool m_pressed = false;
    CUIFPresentationModel* m_enableModel = nullptr;
};

} // namespace UIF
