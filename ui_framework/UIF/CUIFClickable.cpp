/*
 * Turns pointer, key, timer and hide messages into press state and clicks. message moves m_pressed
 * through press and release, and decides whether click runs on the press, on the release or on a
 * timer tick. Pointer capture can outlast the pressed state, so a touch that slides off and comes
 * back presses again without counting as a new touch. The global press observers sit in one list
 * shared by all clickables, apart from each widget's own actions.
 */
#include "ui_framework/UIF/CUIFClickable.h"

#include "platform/peg/PegPresentationManager.h"
#include "ui_framework/UIF/UIFKit.h"

#include <algorithm>
#include <vector>

namespace UIF
{

namespace
{
// Built on first use, so an observer can be added during static initialisation of another source
// file.
std::vector<IUIFActionCB*>& pressObservers()
{
    static std::vector<IUIFActionCB*> observers;
    return observers;
}
constexpr int kEnter = 13;
constexpr int kSpace = 32;
} // namespace

// kFireOnPress is added to whatever style is passed, so a new widget clicks on the press.
CUIFClickable::CUIFClickable(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id,
                             uint16_t style)
    : CUIFWidget(x, y, width, height, id, static_cast<uint16_t>(style | kFireOnPress))
{
    setStatusFlags(0x0404);
    setSignals(0x0100);
}

CUIFClickable::~CUIFClickable()
{
    swapModel<CUIFPresentationModel>(m_enableModel, nullptr);
}

// A null enable model counts as enabled; the base is asked only when the model agrees.
bool CUIFClickable::isEnabled()
{
    return (!m_enableModel || m_enableModel->isEnabled()) && CUIFWidget::isEnabled();
}

void CUIFClickable::setEnableModel(CUIFPresentationModel* model)
{
    swapModel(m_enableModel, model);
}

// Does nothing when already pressed, so repeated calls cause no extra repaint.
void CUIFClickable::press()
{
    if (m_pressed)
        return;
    m_pressed = true;
    repaint(true);
}

void CUIFClickable::release()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    repaint(true);
}

// Makes no enabled check of its own; message checks before calling.
void CUIFClickable::click()
{
    signalParent(8);
    runClickActions();
}

void CUIFClickable::longPress() {}

void CUIFClickable::stopRepeat()
{
    if (m_pressMode == ePressRepeat || m_pressMode == ePressLong)
        stopTimer(kRepeatTimer);
}

int CUIFClickable::message(const PegMessage& msg)
{
    switch (msg.type)
    {
    case ePegMsgPointerDown:
        if (!isPressed() && isEnabled())
        {
            press();
            notifyGlobalPressObservers(this);
            runPressActions(msg.point().x, msg.point().y);
            if (presentation())
                presentation()->capturePointer(this);
            if (getStyle() & kFireOnPress)
                click();
            // A click action may have hidden the widget by now. Its hide message came before any
            // timer ran, so a timer started here would be left running.
            if (getStatusFlags() & PegStatus::Visible)
            {
                if (m_pressMode == ePressRepeat)
                    startTimer(kRepeatTimer, kRepeatTicks, kRepeatTicks);
                else if (m_pressMode == ePressLong)
                    startTimer(kRepeatTimer, kLongPressTicks, 0);
            }
        }
        return 0;
    case ePegMsgPointerUp:
        if (holdsCapture())
        {
            // Releases repeatedly until the status flag clears. Release actions depend on capture
            // and not on the pressed state, so they also run when the touch lifts outside.
            while (holdsCapture() && presentation())
                presentation()->releasePointer(this);
            stopRepeat();
            runReleaseActions(msg.point().x, msg.point().y);
        }
        if (isPressed())
        {
            // A touch that slid off was released by the move, so lifting it outside gives no
            // click.
            release();
            if (!(getStyle() & kFireOnPress) && isEnabled())
                click();
        }
        return 0;
    case ePegMsgPointerMove:
    {
        // Only the pressed state follows the touch; sliding back in runs no observers or press
        // actions again.
        if (isPressed() && !isInside(msg.point()))
            release();
        else if (!isPressed() && holdsCapture() && isInside(msg.point()))
            press();
        const int result = CUIFWidget::message(msg);
        // The child a move came up from has had it already.
        for (PegThing* child = getFirstChild(); child; child = child->getNext())
            if (child != msg.source)
                child->message(msg);
        return result;
    }
    case ePegMsgPointerEnter:
        return 0;
    case ePegMsgPointerExit:
        if (isPressed())
            release();
        stopRepeat();
        return 0;
    case ePegMsgHide:
        if (isPressed())
            release();
        stopRepeat();
        break;
    case ePegMsgTimer:
        if (msg.param != kRepeatTimer)
            break;
        // A move outside leaves the timer running, so ticks that arrive while not pressed are
        // ignored. A long press whose single tick falls outside is lost for that touch.
        if (isPressed() && isEnabled())
        {
            if (m_pressMode == ePressRepeat)
                click();
            else if (m_pressMode == ePressLong)
            {
                notifyGlobalPressObservers(this);
                longPress();
            }
        }
        return 0;
    case ePegMsgKeyDown:
        if (msg.param != kEnter && msg.param != kSpace)
            break;
        if (!isPressed() && isEnabled())
        {
            // With kFireOnPress a key clicks at once and leaves nothing pressed, so its key-up
            // does not click a second time.
            if (getStyle() & kFireOnPress)
                click();
            else
                press();
        }
        return 0;
    case ePegMsgKeyUp:
        if (msg.param != kEnter && msg.param != kSpace)
            break;
        if (holdsCapture())
        {
            if (presentation())
                presentation()->releasePointer(this);
            stopRepeat();
        }
        if (isPressed())
        {
            release();
            if (isEnabled())
                click();
        }
        return 0;
    default:
        break;
    }
    return CUIFWidget::message(msg);
}

void CUIFClickable::addGlobalPressObserver(IUIFActionCB* action)
{
    auto& list = pressObservers();
    if (!action || std::find(list.begin(), list.end(), action) != list.end())
        return;
    // The list holds one reference for each entry; a null or duplicate has already returned
    // without taking one.
    action->addRef();
    list.push_back(action);
}

void CUIFClickable::removeGlobalPressObserver(IUIFActionCB* action)
{
    auto& list = pressObservers();
    auto it = std::find(list.begin(), list.end(), action);
    if (it == list.end())
        return;
    list.erase(it);
    action->release();
}

void CUIFClickable::notifyGlobalPressObservers(CUIFClickable* clickable)
{
    // Iterates over a copy, since an observer that adds or removes entries during execute would
    // invalidate iterators into the shared list.
    const std::vector<IUIFActionCB*> list = pressObservers();
    for (IUIFActionCB* observer : list)
        observer->execute(clickable);
}

} // namespace UIF
