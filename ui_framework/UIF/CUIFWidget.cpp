// The widget base: actions, looks per visual state, lazy repaint, collapse by model and the
// deferred destruction. Window thread.
#include "ui_framework/UIF/CUIFWidget.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegScreen.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFStyleSheet.h"
#include "ui_framework/UIF/IUIFNumericValueProvider.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_framework/UIF/UIFFonts.h"
#include "ui_framework/UIF/UIFKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace UIF
{

namespace
{
// Only the bare pointer is kept, so the sheet must outlive its use here. draw asks for it each
// time and skips the styling while it is null.
CUIFStyleSheet* g_styleSheet = nullptr;
// The widget whose background and content are being drawn and the look it is drawn with: a
// widget's draw, background and content each ask for the current look, which walks the model's
// state through a handful of virtual calls, and nothing in between changes it. Per thread:
// each drawing thread has its own.
thread_local const CUIFWidget* g_drawnWidget = nullptr;
// May be null while g_drawnWidget is set: the widget being drawn then has no look, and
// getCurrentVisualAspect returns that null without searching again.
thread_local CUIFVisualAspect* g_drawnAspect = nullptr;

// Makes a widget the one being drawn, with its look, and puts the outer one back however the
// drawing of its background and content ends.
class CDrawnWidgetScope
{
public:
    // Keeps the outer pair in the object, so nested scopes unwind like a stack. A copy would put
    // the pair back a second time at a later moment, which is why copying is deleted below.
    CDrawnWidgetScope(const CUIFWidget* widget, CUIFVisualAspect* aspect)
        : m_outerWidget(g_drawnWidget), m_outerAspect(g_drawnAspect)
    {
        g_drawnWidget = widget;
        g_drawnAspect = aspect;
    }
    ~CDrawnWidgetScope()
    {
        g_drawnWidget = m_outerWidget;
        g_drawnAspect = m_outerAspect;
    }
    CDrawnWidgetScope(const CDrawnWidgetScope&) = delete;
    CDrawnWidgetScope& operator=(const CDrawnWidgetScope&) = delete;

private:
    const CUIFWidget* m_outerWidget;
    CUIFVisualAspect* m_outerAspect;
};

// The edges are inclusive, so a right edge one less than the left means no width: a rectangle at
// 10, 20 becomes (10, 20, 9, 19). The top left corner survives, and modelChanged grows the
// rectangle back from it.
PegRect collapsed(const PegRect& r)
{
    return PegRect(r.left, r.top, r.left - 1, r.top - 1);
}
} // namespace

void setStyleSheet(CUIFStyleSheet* sheet)
{
    g_styleSheet = sheet;
}

CUIFStyleSheet* getStyleSheet()
{
    return g_styleSheet;
}

// In a constructor the virtual updateRect runs this class's version, whatever a derived class
// overrides. The type byte must be set in both constructors, as asWidget casts on the strength of
// it.
CUIFWidget::CUIFWidget(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id,
                       uint16_t style)
    : PegThing(id, style), m_height(height), m_x(x), m_y(y), m_width(width)
{
    updateRect();
    setType(kWidgetTypeByte);
}

// Leaves size, position and rectangles alone: the geometry has to be stored with the setters and
// updateRect run before the rectangles mean anything. While the id is 0, signalParent posts
// nothing.
CUIFWidget::CUIFWidget() : PegThing(0, 1)
{
    setType(kWidgetTypeByte);
}

// Gives back the one reference held for each entry. The model is not released here, since its slot
// belongs to the derived class and getModel is pure virtual at this level. A look still deferred
// is dropped without being applied.
CUIFWidget::~CUIFWidget()
{
    releaseAll(m_clickActions);
    releaseAll(m_pressActions);
    releaseAll(m_releaseActions);
    releaseAll(m_moveActions);
    releaseAll(m_showActions);
    releaseAll(m_hideActions);
    releaseAll(m_aspects);
}

// A duplicate takes no reference, so references and entries stay equal in number and one removal
// balances one addition.
template <class T> void CUIFWidget::addTo(TUIFSmallVector<T*, 1>& list, T* action)
{
    if (!action || std::find(list.begin(), list.end(), action) != list.end())
        return;
    action->addRef();
    list.push_back(action);
}

template <class T> void CUIFWidget::removeFrom(TUIFSmallVector<T*, 1>& list, T* action)
{
    if (!action)
        return;
    // The entry leaves the list before its reference is given up, because release may run the
    // action's destructor and the list must not hold a dead pointer by then. The count is 0 for an
    // action that was not in the list, and then nothing is released.
    const auto kept = std::remove(list.begin(), list.end(), action);
    const auto removed = list.end() - kept;
    list.erase(kept, list.end());
    for (auto i = 0; i < removed; ++i)
        action->release();
}

template <class T, std::size_t N> void CUIFWidget::releaseAll(TUIFSmallVector<T*, N>& list)
{
    // Up to N entries, 1 for the action lists and 4 for the aspects, go through an array on the
    // stack; a longer list needs a vector. Either way the releases work from the local pointers
    // and not from the list.
    if (list.size() <= N)
    {
        T* taken[N];
        const std::size_t count = list.size();
        list.takeInto(taken);
        for (std::size_t i = 0; i < count; ++i)
            taken[i]->release();
        return;
    }
    std::vector<T*> taken(list.size());
    list.takeInto(taken.data());
    for (T* entry : taken)
        entry->release();
}

// Runs the actions as the list is now; each is kept alive while it runs, whatever it removes.
template <class T, class Run> void CUIFWidget::runAll(const TUIFSmallVector<T*, 1>& list, Run run)
{
    // The actions as they are now: an action may add or remove actions of the list.
    const std::vector<T*> round(list.begin(), list.end());
    // The whole round is referenced before the first action runs: the first may remove the second,
    // whose last reference could be the list's. A removed action therefore still runs in this
    // round, while one added meanwhile waits for the next event.
    for (T* action : round)
        action->addRef();
    for (T* action : round)
        run(action);
    for (T* action : round)
        action->release();
}

void CUIFWidget::addClickAction(IUIFActionCB* action)
{
    addTo(m_clickActions, action);
}
void CUIFWidget::addHideAction(IUIFActionCB* action)
{
    addTo(m_hideActions, action);
}
void CUIFWidget::addShowAction(IUIFActionCB* action)
{
    addTo(m_showActions, action);
}
void CUIFWidget::addPressAction(IUIFActionPosCB* action)
{
    addTo(m_pressActions, action);
}
void CUIFWidget::addReleaseAction(IUIFActionPosCB* action)
{
    addTo(m_releaseActions, action);
}
void CUIFWidget::addMoveAction(IUIFActionPosCB* action)
{
    addTo(m_moveActions, action);
}

// The duplicate check in addTo compares wrappers, so the same plain action added twice runs twice
// per press. removePressAction needs the wrapper too, which getPressActions gives, and not the
// plain action.
void CUIFWidget::addPressAction(IUIFActionCB* action)
{
    if (action)
        addTo<IUIFActionPosCB>(m_pressActions, new CUIFActionPosToActionCB(action));
}

void CUIFWidget::addReleaseAction(IUIFActionCB* action)
{
    if (action)
        addTo<IUIFActionPosCB>(m_releaseActions, new CUIFActionPosToActionCB(action));
}

void CUIFWidget::removeClickAction(IUIFActionCB* action)
{
    removeFrom(m_clickActions, action);
}
void CUIFWidget::removeHideAction(IUIFActionCB* action)
{
    removeFrom(m_hideActions, action);
}
void CUIFWidget::removePressAction(IUIFActionPosCB* action)
{
    removeFrom(m_pressActions, action);
}
void CUIFWidget::removeReleaseAction(IUIFActionPosCB* action)
{
    removeFrom(m_releaseActions, action);
}
void CUIFWidget::removeMoveAction(IUIFActionPosCB* action)
{
    removeFrom(m_moveActions, action);
}
void CUIFWidget::removeShowAction(IUIFActionCB* action)
{
    removeFrom(m_showActions, action);
}

// message runs the move, show and hide actions by itself; click, press and release actions run
// only when these methods are called.
void CUIFWidget::runClickActions()
{
    runAll(m_clickActions, [this](IUIFActionCB* a) { a->execute(this); });
}
void CUIFWidget::runPressActions(int x, int y)
{
    runAll(m_pressActions, [this, x, y](IUIFActionPosCB* a) { a->execute(this, x, y); });
}
void CUIFWidget::runReleaseActions(int x, int y)
{
    runAll(m_releaseActions, [this, x, y](IUIFActionPosCB* a) { a->execute(this, x, y); });
}
void CUIFWidget::runMoveActions(int x, int y)
{
    runAll(m_moveActions, [this, x, y](IUIFActionPosCB* a) { a->execute(this, x, y); });
}
void CUIFWidget::runHideActions()
{
    runAll(m_hideActions, [this](IUIFActionCB* a) { a->execute(this); });
}
void CUIFWidget::runShowActions()
{
    runAll(m_showActions, [this](IUIFActionCB* a) { a->execute(this); });
}

// Takes the same reference and observer registration as swapModel, which gives both up again when
// the slot changes. The flag is cleared before the model is built, so that a request for the model
// arriving meanwhile does not start a second build.
void CUIFWidget::takeOwnModel(bool& pending, CUIFPresentationModel*& slot)
{
    pending = false;
    slot = new CUIFDefaultPresentationModel();
    slot->addRef();
    slot->addObserver(this);
}

void CUIFWidget::deferLook(LookApplier apply, const void* source, const void* look, unsigned states)
{
    // There is room for one deferred look only, so an earlier one has to be applied now or it
    // would be lost.
    takeDeferredLook();
    m_deferredLook = {apply, source, look, states};
}

void CUIFWidget::applyDeferredLook() const
{
    // Cleared first: the look's own calls come back through the accessors below.
    const SDeferredLook pending = m_deferredLook;
    m_deferredLook = {};
    // Runs from the local copy because apply may call deferLook again and overwrite the member;
    // the loops in takeDeferredLook then pick up that new look. The cast lets a const query such
    // as findVisualAspect fill the aspect list.
    pending.apply(pending.source, pending.look, const_cast<CUIFWidget*>(this));
}

// Keeps at most one aspect for a state at the time of adding: a new one replaces the stored one of
// the same state. The old aspect may die here, so pointers to it obtained earlier must not be used
// afterwards without a reference of their own.
void CUIFWidget::addVisualAspect(CUIFVisualAspect* aspect)
{
    if (!aspect)
        return;
    // A look applied after this call would replace the aspect being added, so it has to go in
    // first.
    takeDeferredLook();
    for (auto i = m_aspects.begin(); i != m_aspects.end(); ++i)
        if ((*i)->getState() == aspect->getState())
        {
            // Adding the stored aspect again must stop here: going on would release it before the
            // new reference is taken, and the list's reference may be the last.
            if (*i == aspect)
                return;
            CUIFVisualAspect* old = *i;
            m_aspects.erase(i);
            old->release();
            break;
        }
    aspect->addRef();
    m_aspects.push_back(aspect);
}

CUIFVisualAspect* CUIFWidget::findVisualAspect(int state) const
{
    // Applies a pending look only when it covers this state. With a mask of binary 1000, asking
    // for state 3 applies it and asking for state 0 leaves it pending; a state outside 0 to 3
    // applies it in any case.
    takeDeferredLook(state);
    for (CUIFVisualAspect* aspect : m_aspects)
        if (aspect->getState() == state)
            return aspect;
    return nullptr;
}

CUIFVisualAspect* CUIFWidget::getVisualAspect(int state)
{
    // This search also applies a deferred look for the state, so an aspect is made only when
    // neither the list nor that look supplies one.
    if (CUIFVisualAspect* stored = findVisualAspect(state))
        return stored;
    CUIFVisualAspect* made = nullptr;
    CUIFVisualAspect* normal = findVisualAspect(eVisualNormal);
    if (state == eVisualDisabled && normal)
    {
        // The disabled look nobody drew: the normal one without its fill, greyed.
        made = new CUIFVisualAspect(*normal);
        made->setState(eVisualDisabled);
        if (made->getKind() == eAspectButton)
            made->getKind() = eAspectButtonDisabled;
        made->getFillColor().setEnabled(false);
        // Either bitmap may be null when the look has none; those present are switched to grey on
        // the new aspect.
        for (CUIFBitmapDescriptor* bitmap : {made->findFixedBitmap(), made->findModelBitmap()})
            if (bitmap)
                bitmap->setDrawMode(CUIFBitmapDescriptor::eDrawGreyed);
    }
    else
        made = new CUIFVisualAspect(state);
    // Storing the new aspect makes the list hold its reference, and the derivation happens once:
    // the disabled look is not derived again when the normal one is changed later.
    addVisualAspect(made);
    return made;
}

// Falls back step by step when the state has no aspect of its own. A widget that is disabled and
// selected has state 3; without a selected look it takes the highlighted one if the model says
// highlighted, else the normal one, and not the disabled one. The result is null when there is no
// normal look either.
CUIFVisualAspect* CUIFWidget::getCurrentVisualAspect()
{
    if (this == g_drawnWidget)
        return g_drawnAspect;
    const int state = getVisualState();
    CUIFVisualAspect* aspect = findVisualAspect(state);
    if (!aspect && state == eVisualDisabled)
        aspect = getVisualAspect(eVisualDisabled);
    if (!aspect && isHighlighted())
        aspect = findVisualAspect(eVisualHighlighted);
    if (!aspect)
        aspect = findVisualAspect(eVisualNormal);
    return aspect;
}

// Reaches the aspects stored now, which is why every pending look is applied first, whatever
// states it covers. An aspect added afterwards is not visited.
void CUIFWidget::setFixedText(IUIFTextProvider* provider)
{
    takeDeferredLook();
    for (CUIFVisualAspect* aspect : m_aspects)
        aspect->getFixedText()->setTextProvider(provider);
}

void CUIFWidget::setModelText(IUIFTextProvider* provider)
{
    takeDeferredLook();
    for (CUIFVisualAspect* aspect : m_aspects)
        aspect->getModelText()->setTextProvider(provider);
}

int CUIFWidget::getVisualState()
{
    if (!getModel())
        return eVisualNormal;
    if (isEnabled())
        return isSelected()      ? eVisualSelected
               : isHighlighted() ? eVisualHighlighted
                                 : eVisualNormal;
    return isSelected() ? eVisualSelected : eVisualDisabled;
}

const char* CUIFWidget::getName()
{
    // This is the pointer given to setName and not a copy, so the string must live as long as the
    // widget may be asked for its name.
    if (m_name)
        return m_name;
    CUIFPresentationModel* model = getModel();
    return model ? model->getName() : nullptr;
}

bool CUIFWidget::isSelected()
{
    CUIFPresentationModel* model = getModel();
    return model && model->isSelected();
}

bool CUIFWidget::isEnabled()
{
    CUIFPresentationModel* model = getModel();
    return model && model->isEnabled();
}

bool CUIFWidget::isHighlighted()
{
    CUIFPresentationModel* model = getModel();
    return model && model->isHighlighted();
}

// Gives the model's answer alone. Whether the kit shows the widget is the separate
// PegStatus::Visible bit, and draw and repaint need both.
bool CUIFWidget::isVisible()
{
    CUIFPresentationModel* model = getModel();
    return model && model->isVisible();
}

bool CUIFWidget::isTransparentLook()
{
    CUIFVisualAspect* aspect = getCurrentVisualAspect();
    return !aspect || (!getFirstChild() && aspect->isEmpty());
}

bool CUIFWidget::isSeeThrough()
{
    CUIFVisualAspect* aspect = getCurrentVisualAspect();
    return aspect && aspect->hasNoFillColor();
}

// Only stores the numbers; the kit rectangles follow at the next updateRect, for instance when the
// show message arrives.
void CUIFWidget::setPosition(PegPoint position)
{
    m_x = position.x;
    m_y = position.y;
}

// The stored position is relative to the parent's client area and the edges are inclusive. With x
// 10, width 100 and a parent client area starting at 50, the widget spans 10 to 109 and then 60 to
// 159.
void CUIFWidget::updateRect()
{
    PegRect rect(m_x, m_y, m_x + m_width - 1, m_y + m_height - 1);
    if (PegThing* parent = getParent())
        rect.shift(parent->mClient.left, parent->mClient.top);
    mReal = mClient = rect;
    // Drawn only inside the parent: a panel that grows beyond it (a long help page) scrolls
    // there instead of covering its neighbours.
    PegThing* parent = getParent();
    // Cutting with the parent's clip, which was itself cut by its own parent, limits the widget to
    // all its ancestors. The parent's rectangles must therefore be up to date before the child's
    // are computed.
    mClip = parent ? (rect & parent->mClip) : rect;
}

bool CUIFWidget::isOverlappedBySibling() const
{
    const PegThing* parent = getParent();
    if (!parent)
        return false;
    for (const PegThing* child = parent->getFirstChild(); child; child = child->getNext())
    {
        // Only siblings before this one in the list count as lying over it, so the walk ends with
        // false on reaching the widget itself.
        if (child == this)
            return false;
        if (child->mReal.overlaps(mReal))
            return true;
    }
    return false;
}

void CUIFWidget::repaint(bool immediate)
{
    if (!(getStatusFlags() & PegStatus::Visible) || !getModel() || !getModel()->isVisible())
        return;
    // An immediate request joins a redraw that is already pending instead of drawing ahead of it.
    if (!immediate || isRedrawPending())
    {
        addPendingRedraw(mClip);
        return;
    }
    invalidate(mClip);
    PegThing* parent = getParent();
    // A see-through widget needs its surroundings painted again beneath it, and an overlapped one
    // would paint over the sibling covering it. Both are solved by drawing from the parent down.
    if (parent && (isSeeThrough() || isOverlappedBySibling()))
        parent->draw();
    else
        draw();
}

void CUIFWidget::postDestroy()
{
    PegMessageQueue* queue = messageQueue();
    TCSI_ASSERT_TEXT(queue != nullptr, "widget destruction posted without a message queue");
    // The request comes back through message, which calls destroy. An action that asks for the
    // destruction thus finishes first, with the widget still alive.
    queue->push(PegMessage(ePegMsgDestroyRequest, this));
}

void CUIFWidget::performClick()
{
    if (!(getStatusFlags() & PegStatus::Visible) || !getModel() || !getModel()->isVisible() ||
        !getModel()->isEnabled())
        return;
    const PegPoint corner{mClient.left, mClient.top};
    PegMessage down(ePegMsgPointerDown, this, 0);
    down.setPoint(corner);
    // The down is handled before this method returns, while the up waits its turn in the queue and
    // so arrives after all handling of the down. Both carry the same point, the client area's
    // first pixel.
    message(down);
    PegMessage up(ePegMsgPointerUp, this, 0);
    up.setPoint(corner);
    if (PegMessageQueue* queue = messageQueue())
        queue->push(up);
}

void CUIFWidget::signalParent(int signal)
{
    PegThing* parent = getParent();
    if (!parent || getId() == 0 || !(getSignals() & (1u << signal)) || !parent->isVisible() ||
        !messageQueue())
        return;
    // Each id owns a block of 16 message types, so a signal must lie within 0 to 15. Id 5 with
    // signal 3 gives 5 * 16 + 3 + 128 = 211. The highest id whose whole block fits 16 bits is
    // 4087.
    PegMessage msg(static_cast<uint16_t>(getId() * 16 + signal + 128), parent, getId());
    msg.source = this;
    messageQueue()->push(msg);
}

void CUIFWidget::startTimer(uint16_t id, int32_t firstTicks, int32_t periodTicks)
{
    setTimer(id, firstTicks, periodTicks);
}

void CUIFWidget::stopTimer(uint16_t id)
{
    killTimer(id);
}

int CUIFWidget::message(const PegMessage& msg)
{
    switch (msg.type)
    {
    case ePegMsgHide:
        if (m_hiddenByModel)
            m_hiddenByModel = false; // its hide actions ran when the model hid it
        else
            runHideActions();
        unregister(nullptr);
        break;
    case ePegMsgShow:
        // Comes before the visibility test, as the parent may have moved since the last show and
        // the collapsed rectangle takes its corner from mReal.
        updateRect();
        if (isVisible())
            runShowActions();
        else
        {
            // The flag and the empty rectangle belong together, and modelChanged asserts this. No
            // hide actions run, since the widget did not appear; its show actions run later, when
            // modelChanged finds the model visible.
            m_hiddenByModel = true;
            mReal = mClient = mClip = collapsed(mReal);
        }
        break;
    case ePegMsgPointerMove:
        runMoveActions(msg.point().x, msg.point().y);
        if (msg.param != 0 && msg.data[2] != 0)
            seekAnimations(nullptr, true, msg.data[2]);
        break;
    case ePegMsgPointerDown:
        toggleAnimations(nullptr);
        break;
    case ePegMsgDestroyRequest:
        // Out of the tree now; deleted when the presentation manager takes the kit's destroy
        // message, so this handling still runs on a live widget.
        destroy(this);
        break;
    default:
        break;
    }
    return PegThing::message(msg);
}

void CUIFWidget::modelChanged(CUIFModel*)
{
    // Nothing is lost by leaving here: the show message asks the model afresh when the kit shows
    // the widget.
    if (!(getStatusFlags() & PegStatus::Visible))
        return;
    const bool visible = isVisible();
    if (visible && m_hiddenByModel)
    {
        // Cleared before the show actions run, so that an action which changes the model again
        // meets the new state and does not start the same transition twice.
        m_hiddenByModel = false;
        // Grows back from the corner that collapsing kept: (10, 20, 9, 19) with width 100 and
        // height 30 becomes (10, 20, 109, 49).
        resize(PegRect(mReal.left, mReal.top, mReal.left + m_width - 1, mReal.top + m_height - 1));
        runShowActions();
        addPendingRedraw(mClip);
        return;
    }
    if (!visible && !m_hiddenByModel)
    {
        m_hiddenByModel = true;
        // Saved before the collapse, because the area to redraw is the one the widget occupied
        // until now.
        const PegRect shown = mClip;
        resize(collapsed(mReal));
        runHideActions();
        addPendingRedraw(shown);
        return;
    }
    TCSI_ASSERT_TEXT(!m_hiddenByModel || mReal.isEmpty(),
                     "widget hidden by its model without its collapsed rectangle");
    repaint(false);
}

void CUIFWidget::bitmapChanged(IUIFBitmapProvider*)
{
    repaint(false);
}

void CUIFWidget::drawTextDescriptor(CUIFTextDescriptor* descriptor, IUIFTextProvider* textProvider,
                                    IUIFNumericValueProvider* numericProvider, const PegRect& area,
                                    PegRect* remaining)
{
    // Leaving here, or further down on an empty text, does not touch remaining, so the caller goes
    // on with the whole area it had.
    if (!descriptor || !descriptor->getColor().isEnabled() || !descriptor->getFont() ||
        (!textProvider && !numericProvider && !descriptor->getTextProvider()))
        return;
    if (!textProvider)
        textProvider = descriptor->getTextProvider();
    std::string text;
    if (textProvider)
    {
        if (const char* t = textProvider->getText())
            text = t;
    }
    else
    {
        // Truncated toward zero, within the range of a 32-bit number.
        const float read = numericProvider->getValue();
        // NaN has no integer value, so it is shown as 0. Truncation turns -3.7 into -3 and 3.7
        // into 3.
        const float value = std::isnan(read) ? 0.0f : std::trunc(read);
        char number[20];
        // The upper bound is the largest float below 2 to the power of 31; the next float up is
        // 2147483648, which an int cannot hold. A reading of 5e9 is shown as 2147483520. The
        // longest result, -2147483648, takes 12 bytes with its terminator.
        std::snprintf(number, sizeof number, "%d",
                      static_cast<int>(std::clamp(value, -2147483648.0f, 2147483520.0f)));
        text = number;
    }
    if (text.empty())
        return;
    const CUIFPlacement& placement = descriptor->getPlacement();
    const uint16_t colorValue = descriptor->getColor().getRGB565();
    const PegColor color(colorValue, colorValue, 0);
    // Most texts fit on one line: drawn without laying their lines out in lists.
    PegRect line, left;
    if (layoutOneLine(text.c_str(), *descriptor->getFont(), placement, area, line, left))
    {
        drawText({line.left, line.top}, text.c_str(), color, *descriptor->getFont());
        // drawContent passes one rectangle as both area and remaining, so the result is collected
        // in a local and written once area is no longer needed. The write at the end of the method
        // keeps the same order.
        if (remaining)
            *remaining = left;
        return;
    }
    STextLayout laid = layoutText(text, *descriptor->getFont(), placement, area);
    if (descriptor->cutsWithEllipsis())
        cutWithEllipsis(laid, placement, area);
    // The layout may have chosen another font than the descriptor's, so spacing and drawing both
    // use the layout's. With a top of 40 and a height of 12, the third line starts at 64.
    const int step = laid.font->textHeight();
    for (size_t i = 0; i < laid.lines.size(); ++i)
        drawText({laid.lefts[i], static_cast<int16_t>(laid.rect.top + step * static_cast<int>(i))},
                 laid.lines[i].c_str(), color, *laid.font);
    if (remaining)
        *remaining = laid.remaining;
}

namespace
{

// The type byte is what justifies the static cast. A parent of another type gives null, which ends
// the walks up the ancestors below.
CUIFWidget* asWidget(PegThing* thing)
{
    return thing && thing->getType() == CUIFWidget::kWidgetTypeByte
               ? static_cast<CUIFWidget*>(thing)
               : nullptr;
}

// A fixed bitmap descriptor drawn tiled (draw mode 3).
CUIFBitmapDescriptor* tiledBitmap(CUIFVisualAspect* aspect)
{
    CUIFBitmapDescriptor* bitmap = aspect ? aspect->findFixedBitmap() : nullptr;
    return bitmap && bitmap->getDrawMode() == 3 ? bitmap : nullptr;
}

PegColor fillOnly(const CUIFColor& fill)
{
    return PegColor(fill.getRGB565(), fill.getRGB565(), fill.getScreenFillFlags());
}

} // namespace

void CUIFWidget::draw()
{
    if (!(getStatusFlags() & PegStatus::Visible) || !isVisible())
        return;
    beginDraw();
    if (CUIFStyleSheet* sheet = getStyleSheet())
        sheet->applyTo(this);
    if (CUIFPresentationModel* model = getModel())
        model->prepareDraw(this);
    // Looked up only now, since the style sheet and the model's prepareDraw may both change which
    // look applies.
    CUIFVisualAspect* aspect = getCurrentVisualAspect();
    {
        // Within this block the widget's look is fixed to this pointer, without a reference of its
        // own, so drawBackground and drawContent must not replace the current aspect. The block
        // closes before the children are drawn.
        CDrawnWidgetScope drawn(this, aspect);
        if ((getStatusFlags() & kPaintsUnderlay) && aspect)
            drawUnderlay(aspect);
        drawBackground();
        drawContent();
    }
    drawChildren();
    endDraw();
}

void CUIFWidget::drawUnderlay(CUIFVisualAspect* own)
{
    const CUIFColor& fill = own->getFillColor();
    // A solid rectangular fill will cover everything painted here, so the work is skipped. Other
    // kinds, such as the ellipse, leave corners where the surroundings stay visible.
    if (fill.isEnabled() && fill.getFillMode() == CUIFColor::eFillSolid &&
        own->getKind() == eAspectFill)
        return;
    for (CUIFWidget* ancestor = asWidget(getParent()); ancestor;
         ancestor = asWidget(ancestor->getParent()))
    {
        CUIFVisualAspect* aspect = ancestor->getCurrentVisualAspect();
        if (CUIFBitmapDescriptor* tiled = tiledBitmap(aspect))
        {
            // Painted into this widget but laid out over the ancestor's client area, so that the
            // tiles line up with those around it. As the call is made on the ancestor, the
            // provider is registered with the ancestor and not with this widget.
            ancestor->drawBitmap(this, tiled, nullptr, ancestor->mClient, nullptr);
            return;
        }
        if (aspect && aspect->getFillColor().isEnabled())
        {
            const CUIFColor& colour = aspect->getFillColor();
            // A wash or shade is translucent: what lies under the ancestor shows through it.
            if (colour.getFillMode() != CUIFColor::eFillSolid)
                drawBelowTranslucent(ancestor->getParent());
            drawRectangle(mClient, fillOnly(colour), 0);
            return;
        }
    }
}

// Goes on up to the nearest tiled bitmap or solid fill and paints that alone; further translucent
// fills on the way are passed over. Without such an ancestor nothing is painted.
void CUIFWidget::drawBelowTranslucent(PegThing* from)
{
    for (CUIFWidget* ancestor = asWidget(from); ancestor;
         ancestor = asWidget(ancestor->getParent()))
    {
        CUIFVisualAspect* aspect = ancestor->getCurrentVisualAspect();
        if (CUIFBitmapDescriptor* tiled = tiledBitmap(aspect))
        {
            ancestor->drawBitmap(this, tiled, nullptr, ancestor->mClient, nullptr);
            return;
        }
        if (aspect && aspect->getFillColor().isEnabled() &&
            aspect->getFillColor().getFillMode() == CUIFColor::eFillSolid)
        {
            const uint16_t c = aspect->getFillColor().getRGB565();
            drawRectangle(mClient, PegColor(c, c, PegColor::Fill), 0);
            return;
        }
    }
}

void CUIFWidget::drawBackground()
{
    CUIFVisualAspect* aspect = getCurrentVisualAspect();
    if (!aspect)
        return;
    const CUIFColor& frame = aspect->getFrameColor();
    const CUIFColor& fill = aspect->getFillColor();
    const int kind = aspect->getKind();
    // The plain fill kind has no frame, the double frame is 2 pixels wide and the other kinds have
    // 1; a disabled frame colour brings all of them to 0.
    int frameWidth = kind == eAspectFill ? 0 : kind == eAspectDoubleFrame ? 2 : 1;
    if (!frame.isEnabled())
        frameWidth = 0;
    const uint8_t fillFlags = fill.isEnabled() ? fill.getScreenFillFlags() : 0;
    if (!frame.isEnabled() && !fill.isEnabled())
        return;
    const PegColor colour(frame.getRGB565(), fill.getRGB565(), fillFlags);
    const PegRect& r = mReal;
    if (kind == eAspectEllipse)
    {
        fillAspectKind8(this, r, colour, frameWidth);
        return;
    }
    if (kind == eAspectChamfered)
    {
        // One pixel smaller on each side, so the outline drawn afterwards encloses the fill.
        if (fill.isEnabled())
            drawRectangle(PegRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1),
                          PegColor(fill.getRGB565(), fill.getRGB565(), fillFlags), 0);
        const uint16_t c = frame.isEnabled() ? frame.getRGB565() : fill.getRGB565();
        const PegColor line(c, c, 0);
        const int L = r.left, T = r.top, R = r.right, B = r.bottom;
        // Runs along the edges and cuts the corners with short diagonals. For the rectangle (0, 0,
        // 99, 29) the first line goes from (96, 0) to (2, 0) and the second from there to (0, 2).
        const int lines[8][4] = {{R - 3, T, L + 2, T}, {L + 2, T, L, T + 2}, {L, T + 2, L, B - 3},
                                 {R - 2, T, R, T + 2}, {R, T + 2, R, B - 2}, {R, B - 2, R - 2, B},
                                 {R - 2, B, L + 2, B}, {L + 2, B, L, B - 2}};
        PegLine batch[8];
        for (int i = 0; i < 8; ++i)
            batch[i] = {static_cast<int16_t>(lines[i][0]), static_cast<int16_t>(lines[i][1]),
                        static_cast<int16_t>(lines[i][2]), static_cast<int16_t>(lines[i][3])};
        drawLines(batch, 8, line);
        return;
    }
    drawRectangle(r, colour, frameWidth);
    // When both bits of 0x21 are set, the frame is drawn once more without any fill flags, which
    // puts it on top of the fill.
    if (frameWidth != 0 && (fillFlags & 0x21) == 0x21)
        drawRectangle(r, PegColor(frame.getRGB565(), fill.getRGB565(), 0), frameWidth);
}

void CUIFWidget::drawContent()
{
    CUIFVisualAspect* aspect = getCurrentVisualAspect();
    if (!aspect)
        return;
    // Each piece gets the area the previous one left and may reduce it further, so the order of
    // the calls decides the layout: a fixed bitmap takes its share before the texts are placed.
    PegRect area = mClient;
    drawBitmap(this, aspect->findFixedBitmap(), nullptr, area, &area);
    drawOverlay();
    CUIFPresentationModel* model = getModel();
    TUIFRef<IUIFBitmapProvider> provider(model ? model->getBitmapProvider() : nullptr);
    if (provider)
        drawBitmap(this, aspect->getModelBitmap(), provider.get(), area, &area);
    else if (CUIFBitmapDescriptor* own = aspect->findModelBitmap(); own && own->getProvider())
        // A look that gives the model slot a picture of its own (the scroll keys' arrows) shows
        // it whether or not the model has one.
        drawBitmap(this, own, nullptr, area, &area);
    if (CUIFTextDescriptor* text = aspect->findFixedText(); text && text->getColor().isEnabled())
        drawTextDescriptor(text, nullptr, nullptr, area, &area);
    CUIFTextDescriptor* text = aspect->findModelText();
    if (model && text && text->getColor().isEnabled())
    {
        TUIFRef<IUIFTextProvider> textProvider(model->getTextProvider());
        // The number is asked for only when the model has no text provider. Both references last
        // until the text is drawn.
        TUIFRef<IUIFNumericValueProvider> numeric(textProvider ? nullptr
                                                               : model->getNumericValueProvider());
        drawTextDescriptor(text, textProvider.get(), numeric.get(), area, &area);
    }
}

void CUIFWidget::drawOverlay() {}

void CUIFWidget::drawBitmap(PegThing* thing, CUIFBitmapDescriptor* descriptor,
                            IUIFBitmapProvider* provider, const PegRect& area, PegRect* remaining)
{
    if (!descriptor)
        return;
    IUIFBitmapProvider* use = descriptor->getProvider() ? descriptor->getProvider() : provider;
    if (!use)
        return;
    // Holds a reference for the length of the draw call, so the provider survives even if its
    // owner lets go of it meanwhile.
    TUIFRef<IUIFBitmapProvider> hold(use);
    use->draw(thing, descriptor->getPlacement(), descriptor->getDrawMode(), area, remaining);
    registerProvider(use);
}

void fillAspectKind8(PegThing* thing, const PegRect& rect, const PegColor& color, int frameWidth)
{
    if (PegScreen* screen = PegThing::screen())
        screen->ellipse(thing, rect, color, frameWidth);
}

} // namespace UIF
