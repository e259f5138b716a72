// The hoop view drawer: its lifecycle, modes and models, the view transform per widget, the
// drawing order of the hoop view and the touch actions. Window thread.
#include "ui_embroidery/UICEby/CUICEbyDrawer.h"

#include "embroidery/UEPI/CRect.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "platform/peg/PegColor.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegThing.h"
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_framework/UIF/CUIFWidget.h"

#include <algorithm>
#include <cmath>

namespace UICEby
{

namespace
{

constexpr uint16_t kViewWhite = 0xFFFF;
constexpr uint16_t kViewBlack = 0x0000;
constexpr uint16_t kViewRed = 0xF800;
// Outline modes of the hoop model: the white hoop area, the outline, the red outline.
constexpr int kHoopArea = 0;
constexpr int kOutline = 1;
constexpr int kOutlineNotFitting = 2;
// Below this horizontal resolution the screen is the small one.
constexpr int kSmallScreenLimit = 321;
// A widget narrower than this gets the smaller magnification of drawer mode 3.
constexpr int kNarrowWidgetLimit = 251;
// Room kept around a hoop for a view clamped to it.
constexpr int kHoopClampMargin = 200;

// Returns 0 when there is no screen, and callers then take the small screen branch because 0 is
// below kSmallScreenLimit.
int screenWidth()
{
    PegScreen* screen = PegThing::screen();
    return screen != nullptr ? screen->width() : 0;
}

// Both the widget and the screen must exist here. Only the presence of the widget is checked, as
// the screen itself comes from PegThing.
PegScreen& screenOf(PegThing* widget)
{
    TCSI_ASSERT(widget != nullptr);
    PegScreen* screen = PegThing::screen();
    TCSI_ASSERT(screen != nullptr);
    return *screen;
}

// The limit is applied while the sum is still an int, ahead of the narrowing to 16 bits, so a long
// drag stops at the limit in either direction.
int16_t clampPan(int value)
{
    return static_cast<int16_t>(
        std::clamp(value, -CUICEbyDrawer::kMaxPanOffset, CUICEbyDrawer::kMaxPanOffset));
}

} // namespace

// ---- nested classes

void CUICEbyDrawer::CDrawer::drawMissing(PegThing* widget)
{
    // The request is met by painting straight into the widget through draw(), so what appears
    // follows the modes and models at that moment.
    drawer().draw(widget);
}

float CUICEbyDrawer::CModelZoom::getValue()
{
    return drawer().getDrawerMode() == kZoomMode ? 1.0f : 0.0f;
}

// Switching off goes to mode 0, not back to the mode before the zoom: from mode 3, on and then off
// ends in mode 0. Any value other than zero counts as on.
void CUICEbyDrawer::CModelZoom::setValue(float value)
{
    drawer().setDrawerMode(value != 0.0f ? kZoomMode : 0);
}

float CUICEbyDrawer::CModelGrid::getValue()
{
    return static_cast<float>(drawer().getGridMode());
}

bool CUICEbyDrawer::CModelGrid::isHighlighted()
{
    return drawer().getGridMode() != 0;
}

// The fraction is cut off, so 1.9 selects mode 1. draw() shows lines only for 1 (cross hair) and 2
// (grid); another value is stored but draws none.
void CUICEbyDrawer::CModelGrid::setValue(float value)
{
    drawer().setGridMode(static_cast<int>(value));
}

float CUICEbyDrawer::CModelPan::getValue()
{
    return drawer().isPanning() ? 1.0f : 0.0f;
}

bool CUICEbyDrawer::CModelPan::isVisible()
{
    return drawer().getDrawerMode() == kZoomMode;
}

// Only values above zero ask for panning, and setPanEnabled() still ignores that request outside
// the zoom mode.
void CUICEbyDrawer::CModelPan::setValue(float value)
{
    drawer().setPanEnabled(value > 0.0f);
}

void CUICEbyDrawer::CActionSelectStitch::execute(UIF::CUIFWidget* source, int x, int y)
{
    drawer().selectStitch(source, x, y);
}

void CUICEbyDrawer::CActionSelectBorderRefStartPoint::execute(UIF::CUIFWidget* source, int x, int y)
{
    drawer().selectBorderPoint(source, x, y, true);
}

void CUICEbyDrawer::CActionSelectBorderRefEndPoint::execute(UIF::CUIFWidget* source, int x, int y)
{
    drawer().selectBorderPoint(source, x, y, false);
}

void CUICEbyDrawer::CActionMoveDesign::execute(UIF::CUIFWidget* source, int x, int y)
{
    drawer().moveDesign(source, x, y);
}

// ---- lifecycle

CUICEbyDrawer::CUICEbyDrawer(OMThread* thread)
{
    // Without a thread the receiver's own thread setting is left as it is.
    if (thread != nullptr)
        MSGI::IMsgReceiverThread::setThread(thread);
}

CUICEbyDrawer::~CUICEbyDrawer()
{
    // Repeats the detaching done in terminate(), for a drawer that never got there. After
    // terminate() both calls return at once, since the pointers are already null.
    setCombinedDesign(nullptr);
    setHoopModel(nullptr);
}

bool CUICEbyDrawer::createThings()
{
    // The drawer holds a reference to itself from here until terminate(). m_ownReference records
    // it so that it is given back exactly once.
    addRef();
    m_ownReference = true;
    m_provider = new CDrawer(this);
    m_zoom = new CModelZoom(this);
    m_grid = new CModelGrid(this);
    m_pan = new CModelPan(this);
    m_selectStitch = new CActionSelectStitch(this);
    m_selectStart = new CActionSelectBorderRefStartPoint(this);
    m_selectEnd = new CActionSelectBorderRefEndPoint(this);
    m_panOffsetX = 0;
    m_panOffsetY = 0;
    return UICI::IUIThing::createThings();
}

void CUICEbyDrawer::terminate()
{
    // Design and hoop go first, so their callbacks no longer reach the drawer while its models and
    // actions are being dropped.
    setCombinedDesign(nullptr);
    setHoopModel(nullptr);
    m_provider = nullptr;
    m_zoom = nullptr;
    m_grid = nullptr;
    m_pan = nullptr;
    m_selectStitch = nullptr;
    m_selectStart = nullptr;
    m_selectEnd = nullptr;
    UICI::IUIThing::terminate();
    // Giving back the own reference comes last because it may be the final one, after which no
    // member may be touched. The flag is cleared before the release, so a second call does not
    // release again.
    if (std::exchange(m_ownReference, false))
        release();
}

void CUICEbyDrawer::setCombinedDesign(CUICEbyCombinedDesign* design)
{
    // Setting the same design again must change neither the reference count nor the callback
    // registration.
    if (design == m_design)
        return;
    // The new design is referenced and registered before the old one is let go. Null is allowed
    // and just detaches the current design.
    if (design != nullptr)
    {
        design->addRef();
        design->addDesignCB(this);
    }
    if (CUICEbyCombinedDesign* old = std::exchange(m_design, design))
    {
        old->removeDesignCB(this);
        old->release();
    }
}

void CUICEbyDrawer::setHoopModel(CUICEbyModelHoop* hoop)
{
    // Same scheme as setCombinedDesign(): one reference and one callback per attached hoop, taken
    // for the new one before the old one is released, with null meaning no hoop.
    if (hoop == m_hoop)
        return;
    if (hoop != nullptr)
    {
        hoop->addRef();
        hoop->addHoopCB(this);
    }
    if (CUICEbyModelHoop* old = std::exchange(m_hoop, hoop))
    {
        old->removeHoopCB(this);
        old->release();
    }
}

// ---- modes

void CUICEbyDrawer::setDrawerMode(int mode)
{
    if (mode == m_drawerMode)
        return;
    // Mode and pan offsets are settled before any observer is told, so a redraw triggered by the
    // notification already sees the new mode with the design centred again.
    m_drawerMode = mode;
    m_panOffsetX = 0;
    m_panOffsetY = 0;
    // The models exist only between createThings() and terminate(), while the mode may be set
    // outside that time, hence the null checks.
    if (m_zoom)
        m_zoom->notifyObservers();
    if (m_pan)
        m_pan->notifyObservers();
    notifyObservers();
}

void CUICEbyDrawer::setGridMode(int mode)
{
    if (mode == m_gridMode)
        return;
    m_gridMode = mode;
    notifyObservers();
}

void CUICEbyDrawer::setPanEnabled(bool enabled)
{
    // Switching panning off is accepted in every mode, switching it on only in the zoom mode, the
    // only one whose transform uses the pan offsets.
    if (!enabled || m_drawerMode == kZoomMode)
        m_panEnabled = enabled;
}

UIF::IUIFBitmapProvider* CUICEbyDrawer::getBitmapProvider()
{
    // Null before createThings() and after terminate().
    return m_provider.get();
}

void CUICEbyDrawer::onDesignChanged(bool)
{
    notifyObservers();
}

void CUICEbyDrawer::onHoopPositionChanged()
{
    notifyObservers();
}

void CUICEbyDrawer::receive(const PDCI::CMsgPDCPointingStateChanged& message)
{
    if (message.getAction() == PDCI::CMsgPDCPointingStateChanged::ePressed)
    {
        // The press position is the starting point for the first moveDesign() step. Without it
        // that step would be measured from wherever the previous touch ended.
        setLastPointer(message.getPositionX(), message.getPositionY());
    }
    else if (message.getAction() == PDCI::CMsgPDCPointingStateChanged::eReleased && m_dragging)
    {
        // Only a release that ends a drag restores the artistic view which moveDesign() turned
        // off; a plain tap leaves it alone.
        m_dragging = false;
        if (m_design != nullptr)
            m_design->setArtisticView(true);
    }
}

void CUICEbyDrawer::setLastPointer(int x, int y)
{
    m_lastPointerX = static_cast<int16_t>(x);
    m_lastPointerY = static_cast<int16_t>(y);
}

// ---- the view transform

bool CUICEbyDrawer::computeViewTransform(PegThing* widget, CHoopViewTransform& transform)
{
    // A design must be set. The result is false when the mode has nothing to show, and callers
    // must then not use the transform.
    TCSI_ASSERT(widget != nullptr && m_design != nullptr);
    const uint16_t flags = widget->getStatusFlags();
    const bool repeat = (flags & eEbyViewBorderRepeat) != 0;
    int side = 0;
    int top = 0;
    int bottom = 0;
    // Margins are in pixels, and zero means not chosen yet. During a drag the fit test is skipped,
    // so the margins do not change as the design crosses the hoop edge.
    if ((flags & eEbyViewSelectionFrame) != 0)
        side = top = bottom = 10;
    else if (!m_dragging && !m_design->doesDesignFitIntoHoop())
        side = top = bottom = 5;
    const PegRect& area = widget->mReal;
    // These margins replace the ones above but leave the sides alone. With repeats the top gets a
    // quarter of the widget height, for example 60 of 240 pixels.
    if ((flags & eEbyViewBorderEnd) != 0)
    {
        if (repeat)
        {
            bottom = 5;
            top = area.height() / 4;
        }
        else
        {
            bottom = 30;
            top = 1;
        }
    }
    // Mirror image of the end point margins. If a widget has both flags and no repeat, this block
    // runs last and its values win.
    if ((flags & eEbyViewBorderStart) != 0 && !repeat)
    {
        top = 30;
        bottom = 1;
    }
    int mode = m_drawerMode;
    auto* uiWidget = dynamic_cast<UIF::CUIFWidget*>(widget);
    const float user = uiWidget != nullptr ? uiWidget->getUserValue() : 0.0f;
    // A positive user value overrides the drawer mode for this widget alone, so widgets can show
    // different views at the same time: 3.0 gives mode 3 whatever the drawer is in. Zero means no
    // override.
    if (user > 0.0f)
        mode = static_cast<int>(user);
    // A user value of -1 is no override, so this applies only when the drawer itself is in mode 1.
    if (static_cast<int>(user) == -1 && mode == 1)
    {
        side = 42;
        top = 10;
        bottom = 10;
    }
    auto fit = [&](UEPI::CRect r, bool clamp) {
        // Margins still at zero become 10 here. Mode 0 does not use this helper, so there a zero
        // margin lets the hoop reach the widget's edge.
        side = side != 0 ? side : 10;
        top = top != 0 ? top : 10;
        bottom = bottom != 0 ? bottom : 10;
        if (clamp && m_hoop != nullptr && m_hoop->isHoopSelected())
        {
            int w = 0, h = 0;
            m_hoop->getHoopSize(w, h);
            // Hoop coordinates grow upwards, so top is the larger value. With a hoop 1000 wide,
            // right is capped at 1200 and left at -200, which keeps a far outlying design from
            // shrinking the view without limit.
            r.right = std::min(r.right, w + kHoopClampMargin);
            r.left = std::max(r.left, -kHoopClampMargin);
            r.top = std::min(r.top, h + kHoopClampMargin);
            r.bottom = std::max(r.bottom, -kHoopClampMargin);
        }
        transform.fitRect(r.left, r.top, r.right, r.bottom, area.left + side, area.top + top,
                          area.right - side, area.bottom - bottom, true);
    };
    const int centreX = (area.left + area.right) / 2;
    const int centreY = (area.top + area.bottom) / 2;
    auto fixedScale = [&](int numerator, int denominator, int screenX, int screenY, int hoopX,
                          int hoopY) {
        transform.setNumeratorX(numerator);
        transform.setNumeratorY(numerator);
        transform.setDenominatorX(denominator);
        transform.setDenominatorY(denominator);
        transform.setScreenCentreX(screenX);
        transform.setScreenCentreY(screenY);
        transform.setHoopCentreX(hoopX);
        transform.setHoopCentreY(hoopY);
    };
    // The needle with a hoop model, else the centre of the selected design.
    auto needleOrSelection = [&](int& x, int& y) {
        // A hoop model takes precedence even when a design is selected; the selection counts only
        // without one.
        if (m_hoop != nullptr)
        {
            m_hoop->getPosition(x, y);
            return;
        }
        UEPI::CRect r;
        m_design->getDesignRect(r, m_design->getSelectedDesign());
        x = r.centerX();
        y = r.centerY();
    };
    switch (mode)
    {
    case 0:
    {
        // Without a selected hoop there is no size to fit, so draw() paints nothing and touches
        // are ignored.
        if (m_hoop == nullptr || !m_hoop->isHoopSelected())
            return false;
        int w = 0, h = 0;
        m_hoop->getHoopSize(w, h);
        transform.fitRect(0, h, w, 0, area.left + side, area.top + top, area.right - side,
                          area.bottom - bottom, true);
        return true;
    }
    case 1:
    case 5:
    {
        UEPI::CRect r;
        m_design->getDesignRect(r, mode == 1 ? m_design->getSelectedDesign() : nullptr);
        if (repeat)
        {
            // Makes the rectangle twice as high around the same centre, leaving room for half a
            // repeat above and below. Top 300 and bottom -100 give half 200, hence 500 and -300.
            const int half = (r.top - r.bottom) / 2;
            r.top += half;
            r.bottom -= half;
        }
        // With repeats the clamp is left out, as it could cut off the height just added.
        fit(r, !repeat);
        return true;
    }
    case 2:
    {
        UEPI::CRect r;
        m_design->getStitchesRect(r, m_design->getCurrentStopLayer());
        fit(r, true);
        return true;
    }
    case 3:
    {
        int x = 0, y = 0;
        needleOrSelection(x, y);
        // Numerator over denominator is pixels per hoop unit: 30 units become 100 pixels at 10/3
        // and 40 pixels at 4/3.
        fixedScale(area.width() < kNarrowWidgetLimit ? 4 : 10, 3, centreX, centreY, x, y);
        return true;
    }
    case 4:
    {
        int x = 0, y = 0;
        if ((flags & eEbyViewBorderEnd) != 0)
            m_design->getBorderRefEndPoint(x, y);
        else if ((flags & eEbyViewBorderStart) != 0)
            m_design->getBorderRefStartPoint(x, y);
        else
            needleOrSelection(x, y);
        fixedScale(1, screenWidth() < kSmallScreenLimit ? 3 : 1, centreX, centreY, x, y);
        return true;
    }
    case kZoomMode:
    {
        UEPI::CRect r;
        m_design->getDesignRect(r, m_design->getSelectedDesign());
        // The pan offset shifts the screen side of the centre, so it is in pixels and does not
        // depend on the scale.
        fixedScale(1, screenWidth() < kSmallScreenLimit ? 4 : 2, centreX + m_panOffsetX,
                   centreY + m_panOffsetY, r.centerX(), r.centerY());
        return true;
    }
    default:
        return false;
    }
}

// ---- drawing

void CUICEbyDrawer::drawPointSign(PegThing* widget, int px, int py)
{
    PegScreen& screen = screenOf(widget);
    const int s = kPointSignSize;
    const PegColor white(kViewWhite, 0, 0);
    const PegColor black(kViewBlack, 0, 0);
    // White lines one pixel to either side go down first and the black cross over them, so the
    // sign stays visible on dark and light stitches alike.
    for (int offset : {-1, 1})
    {
        screen.line(widget, px + offset, py - s, px + offset, py + s, white, 1);
        screen.line(widget, px - s, py + offset, px + s, py + offset, white, 1);
    }
    screen.line(widget, px, py - s, px, py + s, black, 1);
    screen.line(widget, px - s, py, px + s, py, black, 1);
    screen.ellipse(widget,
                   PegRect(static_cast<int16_t>(px - s), static_cast<int16_t>(py - s),
                           static_cast<int16_t>(px + s), static_cast<int16_t>(py + s)),
                   black, 2);
}

// The order of the steps is the stacking order: hoop area, design, outline and grid, selection
// frame, needle, point signs. Moving a step changes what covers what.
void CUICEbyDrawer::draw(PegThing* widget)
{
    TCSI_ASSERT(widget != nullptr && m_design != nullptr);
    CHoopViewTransform view;
    if (!computeViewTransform(widget, view))
        return;
    PegScreen& screen = screenOf(widget);
    const uint16_t flags = widget->getStatusFlags();
    const bool repeat = (flags & eEbyViewBorderRepeat) != 0;
    // A kept drawing is an opaque picture of the whole widget: with the neighbouring repeats each
    // would cover the one before, so they are all drawn straight onto the screen.
    const bool useCache = (flags & eEbyViewUseCache) != 0 && !repeat;
    // Decides only the outline colour. It is held back during a drag, so the outline does not turn
    // red until the pointer is released.
    const bool notFit = !m_dragging && !m_design->doesDesignFitIntoHoop();
    if (m_hoop != nullptr && (flags & eEbyViewHoop) != 0)
        m_hoop->drawOutline(widget, view, kHoopArea);

    int endX = 0, endY = 0, startX = 0, startY = 0;
    m_design->getBorderRefEndPoint(endX, endY);
    m_design->getBorderRefStartPoint(startX, startY);
    if (!repeat)
    {
        m_design->draw(widget, view, useCache, false, true);
    }
    else if ((flags & eEbyViewBorderEnd) != 0 && m_hoop != nullptr)
    {
        // The end point 35 pixels below the top of the hoop.
        int w = 0, h = 0;
        m_hoop->getHoopSize(w, h);
        int x = 0, y = h;
        view.apply(x, y);
        // This changes the view itself, so everything drawn afterwards, outline and signs
        // included, follows the shift. If the hoop top maps to pixel 20, the end point lands on
        // pixel 55.
        view.setScreenCentreY(y + 35);
        view.setHoopCentreY(endY);
        m_design->draw(widget, view, useCache, false, true);
    }
    else
    {
        // The repeat above ends where this one starts, the one below starts where it ends.
        CHoopViewTransform neighbour = view;
        // The copy keeps the scale and changes only the anchor: the pixel of this repeat's start
        // is paired with the end point in hoop units, so the two join without a gap.
        int x = startX, y = startY;
        view.apply(x, y);
        neighbour.setScreenCentreX(x);
        neighbour.setScreenCentreY(y);
        neighbour.setHoopCentreX(endX);
        neighbour.setHoopCentreY(endY);
        m_design->draw(widget, neighbour, useCache, true, true);
        m_design->draw(widget, view, useCache, false, true);
        // The same anchoring the other way round. A view for the start point needs only the repeat
        // above, so the one below is left out.
        if ((flags & eEbyViewBorderStart) == 0)
        {
            x = endX;
            y = endY;
            view.apply(x, y);
            neighbour.setScreenCentreX(x);
            neighbour.setScreenCentreY(y);
            neighbour.setHoopCentreX(startX);
            neighbour.setHoopCentreY(startY);
            m_design->draw(widget, neighbour, useCache, false, true);
        }
    }

    if (m_hoop != nullptr)
    {
        if ((flags & eEbyViewHoop) != 0)
            m_hoop->drawOutline(widget, view, notFit ? kOutlineNotFitting : kOutline);
        if ((flags & eEbyViewNoHoopLines) == 0)
        {
            if (m_gridMode == 1)
                m_hoop->drawCrossHair(widget, view);
            else if (m_gridMode == 2)
                m_hoop->drawGrid(widget, view);
        }
    }
    if ((flags & eEbyViewSelectionFrame) != 0)
    {
        UEPI::CRect r;
        m_design->getDesignRect(r, m_design->getSelectedDesign());
        int left = r.left, top = r.top, right = r.right, bottom = r.bottom;
        view.apply(left, top);
        view.apply(right, bottom);
        screen.rectangle(widget,
                         PegRect(static_cast<int16_t>(left), static_cast<int16_t>(top),
                                 static_cast<int16_t>(right), static_cast<int16_t>(bottom)),
                         PegColor(kViewBlack, 0, 0), 1);
    }
    if (m_hoop != nullptr && (flags & eEbyViewNeedle) != 0)
        m_hoop->drawPosition(widget, view);
    int endPixelX = endX, endPixelY = endY;
    view.apply(endPixelX, endPixelY);
    if ((flags & eEbyViewBorderEnd) != 0)
        drawPointSign(widget, endPixelX, endPixelY);
    if ((flags & eEbyViewBorderStart) != 0)
    {
        // When start and end lie in different columns, a red line over the full widget height
        // marks the end point's column, against which the start point can be lined up.
        if (!repeat && endX != startX)
            screen.line(widget, endPixelX, widget->mReal.bottom, endPixelX, widget->mReal.top,
                        PegColor(kViewRed, 0, 0), 2);
        int x = startX, y = startY;
        view.apply(x, y);
        drawPointSign(widget, x, y);
    }
}

// ---- touches

bool CUICEbyDrawer::toHoop(UIF::CUIFWidget* widget, int& x, int& y)
{
    // The transform is worked out anew for this widget, since its flags and user value affect it.
    // On failure x and y keep their pixel values.
    CHoopViewTransform view;
    if (!computeViewTransform(widget, view))
        return false;
    view.applyInverse(x, y);
    return true;
}

void CUICEbyDrawer::selectStitch(UIF::CUIFWidget* widget, int x, int y)
{
    // Converted on copies because the last pointer is kept in pixels and needs the original
    // position.
    int hx = x, hy = y;
    if (toHoop(widget, hx, hy))
        m_design->selectNearestStitch(hx, hy);
    setLastPointer(x, y);
}

void CUICEbyDrawer::selectBorderPoint(UIF::CUIFWidget* widget, int x, int y, bool start)
{
    if (!toHoop(widget, x, y))
        return;
    if (start)
        m_design->setBorderRefStartPoint(x, y, false);
    else
        m_design->setBorderRefEndPoint(x, y, false);
}

void CUICEbyDrawer::moveDesign(UIF::CUIFWidget* widget, int x, int y)
{
    CHoopViewTransform view;
    // A move that arrives with no pointer down is dropped, so it cannot start a drag that no
    // release would end.
    if (!computeViewTransform(widget, view) || !PDCI::CMsgPDCPointingStateChanged::isPointerDown())
        return;
    m_dragging = true;
    m_design->setArtisticView(false);
    if (isPanning())
    {
        // Both offsets use the previous pointer position, so setLastPointer() has to stay at the
        // end of the method.
        m_panOffsetX = clampPan(m_panOffsetX + (x - m_lastPointerX));
        m_panOffsetY = clampPan(m_panOffsetY + (y - m_lastPointerY));
        notifyObservers();
    }
    else
    {
        int lastX = m_lastPointerX, lastY = m_lastPointerY;
        int newX = x, newY = y;
        // Both ends are converted and then subtracted, so the centres cancel out and only scale
        // and axis direction remain. At a scale of 1/4, a drag of 10 pixels moves the design by
        // about 40 hoop units.
        view.applyInverse(lastX, lastY);
        view.applyInverse(newX, newY);
        const int dx = newX - lastX;
        const int dy = newY - lastY;
        if (dx != 0 || dy != 0)
            m_design->applyTransformation(CUICEbyCombinedDesign::eMove, static_cast<float>(dx),
                                          static_cast<float>(dy));
    }
    setLastPointer(x, y);
}

} // namespace UICEby
