/*
 * Turns emulator item reports and hoop messages into a newest-first list of stitches and paints
 * it. Reports come through the item observers to onItemInitialized, which sets baselines, or to
 * onItemValueChanged, which adds differences to the travel sums; when the needle bar goes down,
 * penetrate stores the sums as a stitch. notify passes changes to the widgets through the fabric
 * model, whose drawer calls back into draw. The pointer actions serve dragging and measuring at
 * once, sharing the button state and the two points. Travel is a difference from the last value,
 * so a handler must renew that value only after using it.
 */
#include "ui_simulator/UICSim/CSimFabricObserver.h"

#include "platform/peg/PegDefaultFonts.h"
#include "platform/peg/PegThing.h"
#include "ui_framework/UIF/CUIFWidget.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace UICSim
{

const char* CSimFabricObserver::getItemName(int index)
{
    // The order must match EItem, because the index goes straight into the table. The item
    // observer's constructor builds a std::string from the result, so it needs an index in range:
    // a string cannot be made from nullptr.
    static const char* const names[eItemCount] = {
        "FeedDogXPosition", "FeedDogYPosition", "FeedDogZPosition", "NeedleBar",
        "NeedlePosition",   "FabricPositionX",  "FabricPositionY",
    };
    return index >= 0 && index < eItemCount ? names[index] : nullptr;
}

// ---- item observers

CSimFabricObserver::CPFEObserver::CPFEObserver(CSimFabricObserver* observer, int index)
    : m_index(index), m_itemId(getItemName(index)), m_observer(observer)
{
    setItemFilter(m_itemId);
    subscribe(m_itemId, true);
}

CSimFabricObserver::CPFEObserver::~CPFEObserver()
{
    subscribe(m_itemId, false);
}

void CSimFabricObserver::CPFEObserver::receive(const PFEI::CMsgPFEItemValueChanged& message)
{
    m_observer->onItemValueChanged(m_index, message.getValue());
}

void CSimFabricObserver::CPFEObserver::receive(const PFEI::CMsgPFEItemInitialized& message)
{
    if (message.getFactor() != 0.0)
        m_observer->onItemInitialized(m_index, message.getValue());
}

// ---- the model, its drawer and the actions

CSimFabricObserver::CFabric::~CFabric()
{
    if (m_drawer)
        m_drawer->m_observer = nullptr;
}

UIF::IUIFBitmapProvider* CSimFabricObserver::CFabric::getBitmapProvider()
{
    // Made on demand with the observer of this moment. After detach that is null, so a drawer
    // first asked for then draws nothing.
    if (!m_drawer)
        m_drawer = new CDrawer(m_observer);
    return m_drawer.get();
}

void CSimFabricObserver::CFabric::setValue(float)
{
    // The value itself is ignored. The call comes back to this model through notify, so its
    // widgets repaint the emptied fabric.
    if (m_observer != nullptr)
        m_observer->clearStitches();
}

void CSimFabricObserver::CFabric::detach()
{
    m_observer = nullptr;
    if (m_drawer)
        m_drawer->m_observer = nullptr;
}

void CSimFabricObserver::CFabric::CDrawer::drawMissing(PegThing* thing)
{
    if (m_observer != nullptr && thing != nullptr)
        m_observer->draw(thing);
}

void CSimFabricObserver::CPointerAction::execute(UIF::CUIFWidget*, int x, int y)
{
    if (m_observer == nullptr)
        return;
    const auto px = static_cast<int16_t>(x);
    const auto py = static_cast<int16_t>(y);
    switch (m_kind)
    {
    case ePressed:
        m_observer->onLeftButtonPressed(px, py);
        break;
    case eReleased:
        m_observer->onLeftButtonReleased(px, py);
        break;
    case eMoved:
        m_observer->onPointerMoved(px, py);
        break;
    }
}

// ---- the observer

CSimFabricObserver::CSimFabricObserver()
{
    // This is not the enum's order, so m_itemObservers must not be indexed by EItem: element 0
    // watches item 3, the needle bar.
    for (int index :
         {eNeedleBar, eFeedDogZ, eFeedDogX, eFeedDogY, eNeedlePosition, eFabricX, eFabricY})
        m_itemObservers.push_back(std::make_unique<CPFEObserver>(this, index));
    m_moveAction = new CPointerAction(this, CPointerAction::eMoved);
    m_pressAction = new CPointerAction(this, CPointerAction::ePressed);
    m_releaseAction = new CPointerAction(this, CPointerAction::eReleased);
}

CSimFabricObserver::~CSimFabricObserver()
{
    // The item observers hold a plain pointer to this object, so they go first: their destructors
    // unsubscribe while everything they could call is still intact.
    m_itemObservers.clear();
    // Widgets may hold the model and the actions longer than the observer lives.
    if (m_fabric)
        m_fabric->detach();
    // With the model dropped here, the notify inside clearStitches below finds none and tells
    // nobody during destruction.
    m_fabric = nullptr;
    for (CPointerAction* action : {m_pressAction.get(), m_releaseAction.get(), m_moveAction.get()})
        action->m_observer = nullptr;
    m_pressAction = nullptr;
    m_releaseAction = nullptr;
    m_moveAction = nullptr;
    clearStitches();
}

CSimFabricObserver::CFabric* CSimFabricObserver::getFabric()
{
    if (!m_fabric)
        m_fabric = new CFabric(this);
    return m_fabric.get();
}

bool CSimFabricObserver::getMeasurement(int& x1, int& y1, int& x2, int& y2) const
{
    x1 = m_point1X;
    y1 = m_point1Y;
    x2 = m_point2X;
    y2 = m_point2Y;
    // One non-zero coordinate is enough for a point to count as set, so (0, 5) on the left edge is
    // valid.
    return (x1 != 0 || y1 != 0) && (x2 != 0 || y2 != 0);
}

std::string CSimFabricObserver::getMeasuringText(float scale) const
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Pixel distances divided by the scale give record units: points 90 pixels apart in x at scale
    // 9 read dX=10.00. The scale must not be 0. The coordinates are filled in even when the call
    // returns false, which the test of the first point below relies on.
    if (getMeasurement(x1, y1, x2, y2))
    {
        char text[64];
        std::snprintf(text, sizeof text, "dX=%.2f, dY=%.2f", std::abs(x1 - x2) / scale,
                      std::abs(y1 - y2) / scale);
        return text;
    }
    if (x1 != 0 || y1 != 0)
        return "Click next point";
    return "Click to measure";
}

void CSimFabricObserver::clearStitches()
{
    m_stitches.clear();
    m_measurementComplete = false;
    m_point1X = m_point1Y = m_point2X = m_point2Y = 0;
    notify();
}

void CSimFabricObserver::notify()
{
    if (m_fabric)
        m_fabric->notifyObservers();
}

void CSimFabricObserver::onItemInitialized(int index, double value)
{
    // An announcement only sets the baseline and adds no travel. If feed dog X is announced at 3.0
    // and then reported at 3.5, the sum grows by 0.5, not 3.5. A needle bar announced as low sets
    // the flag without recording a stitch.
    switch (index)
    {
    case eFeedDogX:
        m_lastFeedX = value;
        break;
    case eFeedDogY:
        m_lastFeedY = value;
        break;
    case eFeedDogZ:
        m_feedHeight = value;
        break;
    case eNeedleBar:
        m_needleIn = value <= kNeedleInHeight;
        notify();
        break;
    case eNeedlePosition:
        m_needlePosition = value;
        notify();
        break;
    case eFabricX:
        m_lastFabricX = value;
        break;
    case eFabricY:
        m_lastFabricY = value;
        break;
    default:
        break;
    }
}

void CSimFabricObserver::onItemValueChanged(int index, double value)
{
    switch (index)
    {
    case eFeedDogX:
        // The feed dog moves the fabric only while it stands above the plate.
        if (m_feedHeight >= 0.0)
            m_feedTravelX += value - m_lastFeedX;
        // Renewed even while the feed dog is below the plate, so that its way back is not counted
        // later. Forward 0 to 2 raised adds 2, back to 0 lowered adds nothing, and the next raised
        // stroke to 2 adds 2 again: 4 in all.
        m_lastFeedX = value;
        break;
    case eFeedDogY:
        if (m_feedHeight >= 0.0)
            m_feedTravelY += value - m_lastFeedY;
        m_lastFeedY = value;
        break;
    case eFeedDogZ:
        m_feedHeight = value;
        break;
    case eNeedleBar:
    {
        const bool in = value <= kNeedleInHeight;
        // Only a crossing of the threshold counts. Starting from out, the heights 0.4, 0.1, 0.6,
        // 0.5 record two stitches, at 0.4 and at 0.5; the 0.1 changes nothing and returns without
        // a repaint.
        if (in == m_needleIn)
            return;
        m_needleIn = in;
        if (in)
            penetrate();
        notify();
        break;
    }
    case eNeedlePosition:
        m_needlePosition = value;
        notify();
        break;
    case eFabricX:
        moveFabric(false, value);
        break;
    case eFabricY:
        moveFabric(true, value);
        break;
    default:
        break;
    }
}

void CSimFabricObserver::penetrate()
{
    CStitch stitch;
    // Feed dog and hoop travel add up to one displacement, measured from the previous penetration
    // to this one. The sums are cleared below so that no travel enters two stitches.
    stitch.dx = static_cast<float>(m_feedTravelX + m_hoopTravelX);
    stitch.needlePosition = static_cast<float>(m_needlePosition);
    stitch.dy = static_cast<float>(m_feedTravelY + m_hoopTravelY);
    m_stitches.push_front(stitch);
    m_feedTravelX = m_feedTravelY = m_hoopTravelX = m_hoopTravelY = 0.0;
    // The list is newest first, so the back holds the oldest stitch. Positions are worked out from
    // the newest one, so dropping the oldest moves none of the others.
    while (m_stitches.size() > kMaxStitches)
        m_stitches.pop_back();
}

void CSimFabricObserver::moveFabric(bool yAxis, double value)
{
    // Without a model nobody shows the fabric: the change is dropped whole.
    if (!m_fabric)
        return;
    double& last = yAxis ? m_lastFabricY : m_lastFabricX;
    // Converts to record units: a change from 0.500 to 0.502 gives 2.0. It goes directly into the
    // newest record and not into the travel sums, so the older stitches shift at the next repaint
    // without waiting for a penetration.
    const double d = (value - last) * 1000.0;
    if (m_stitches.empty())
    {
        // With no stitch yet, a record is made just to hold the displacement. Its needle position
        // stays 0, and it counts towards getStitchCount.
        CStitch stitch;
        (yAxis ? stitch.dy : stitch.dx) = static_cast<float>(d);
        m_stitches.push_front(stitch);
    }
    else
    {
        float& axis = yAxis ? m_stitches.front().dy : m_stitches.front().dx;
        axis += static_cast<float>(d);
    }
    notify();
    last = value;
}

void CSimFabricObserver::receive(const EMMI::CMsgEMMEbyModuleMoved& message)
{
    // A hoop position of 25 becomes -2.5 record units; going on to 35 gives -3.5 and adds -1.0 to
    // the sum. Unlike feed dog travel, this does not depend on the feed dog's height.
    const double hx = -message.getHoopPositionX() / 10.0;
    const double hy = -message.getHoopPositionY() / 10.0;
    m_hoopTravelX += hx - m_lastHoopX;
    m_lastHoopX = hx;
    m_hoopTravelY += hy - m_lastHoopY;
    m_lastHoopY = hy;
    notify();
}

void CSimFabricObserver::onLeftButtonPressed(int16_t x, int16_t y)
{
    if (!m_fabric)
        return;
    m_leftButtonDown = true;
    // The drag in onPointerMoved measures its first step from here, so the position is stored
    // whatever the press means for the measurement.
    m_lastPointerX = x;
    m_lastPointerY = y;
    // Presses go through three steps: the first sets point 1, the second fixes point 2, and the
    // third clears both so that the next one starts anew.
    if (m_point1X == 0 && m_point1Y == 0)
    {
        m_measurementComplete = false;
        m_point1X = x;
        m_point1Y = y;
    }
    else if (!m_measurementComplete)
    {
        m_measurementComplete = true;
        m_point2X = x;
        m_point2Y = y;
        notify();
    }
    else
    {
        m_measurementComplete = false;
        m_point1X = m_point1Y = m_point2X = m_point2Y = 0;
        notify();
    }
}

void CSimFabricObserver::onLeftButtonReleased(int16_t, int16_t)
{
    if (m_fabric)
        m_leftButtonDown = false;
}

void CSimFabricObserver::onPointerMoved(int16_t x, int16_t y)
{
    if (!m_fabric)
        return;
    // The fabric can be dragged only while the needle is out of it; measuring below goes on either
    // way.
    if (m_leftButtonDown && !m_needleIn)
    {
        // Screen y grows downwards, the fabric's upwards. The observer follows the emulator's
        // report of the new positions, not this request.
        const int dx = x - m_lastPointerX;
        const int dy = m_lastPointerY - y;
        // Each move asks for the last reported position plus this step. With 0.5 reported, 60
        // pixels to the right ask for 0.51, which moveFabric turns into 10 record units once it is
        // reported.
        send(std::string(getItemName(eFabricX)), dx / kDragPixelsPerUnit + m_lastFabricX);
        send(std::string(getItemName(eFabricY)), dy / kDragPixelsPerUnit + m_lastFabricY);
        m_lastPointerX = x;
        m_lastPointerY = y;
    }
    if (m_leftButtonDown)
    {
        // A drag away from both points ends the measurement.
        if ((x == m_point1X && y == m_point1Y) || (x == m_point2X && y == m_point2Y))
            return;
        m_measurementComplete = false;
        m_point1X = m_point1Y = m_point2X = m_point2Y = 0;
    }
    else if (!m_measurementComplete && (m_point1X != 0 || m_point1Y != 0))
    {
        // The second point follows the pointer until the click that fixes it.
        m_point2X = x;
        m_point2Y = y;
        // Both points are now set, so getMeasurement succeeds and the line is drawn to the pointer
        // before the second click.
        notify();
    }
}

void CSimFabricObserver::draw(PegThing* thing) const
{
    const PegRect& r = thing->mReal;
    const int height = r.bottom - r.top + 1;
    // The needle stands a third of the height above the bottom edge: with top 0 and bottom 299 the
    // height is 300 and this is 199.
    const int originY = r.bottom - height / 3;
    const float centreX = static_cast<float>(r.left + r.right) / 2.0f;
    float scale = kDefaultScale;
    if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing); widget && widget->getUserValue() > 0)
        scale = widget->getUserValue();

    const auto inside = [&r](int x, int y) {
        return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    };
    const auto whitePoint = [thing](int x, int y) {
        thing->drawRectangle(PegRect(x, y, x, y), PegColor(kPointColour, kPointColour), 1);
    };

    // Stitch k lies where the fabric has carried it since: the displacements of every newer
    // stitch added up.
    float sumX = 0.0f;
    float sumY = 0.0f;
    int prevX = 0;
    int prevY = 0;
    int firstX = 0;
    int firstY = 0;
    bool first = true;
    for (const CStitch& stitch : m_stitches)
    {
        // The sums grow only after a stitch is placed, so the newest lies level with the needle.
        // If its dy is 2, the next older one lies 18 pixels higher at scale 9.
        const int x = static_cast<int>(centreX + scale * stitch.needlePosition + scale * sumX);
        const int y = static_cast<int>(originY - scale * sumY);
        if (first)
        {
            firstX = x;
            firstY = y;
            first = false;
        }
        else if (inside(prevX, prevY) || inside(x, y))
        {
            thing->drawLine(prevX, prevY, x, y, PegColor(kSeamColour, kSeamColour, 0), 1);
            // Each pass marks the point before, when both lines meeting there are already drawn,
            // so that neither covers the dot.
            whitePoint(prevX, prevY);
        }
        prevX = x;
        prevY = y;
        sumX += stitch.dx;
        sumY += stitch.dy;
    }

    const int needleX = static_cast<int>(centreX + scale * static_cast<float>(m_needlePosition));
    const int needleY = originY;
    if (!m_stitches.empty())
    {
        thing->drawLine(firstX, firstY, needleX, needleY,
                        PegColor(kNeedleLineColour, kNeedleLineColour, 0), 1);
        // Painted again because the line to the needle has just been drawn over this point.
        whitePoint(firstX, firstY);
    }
    // The symbol is a 7-pixel square while the needle is in the fabric and a 9-pixel one in other
    // colours while it is out.
    if (m_needleIn)
        UIF::fillAspectKind8(thing, PegRect(needleX - 3, needleY - 3, needleX + 3, needleY + 3),
                             PegColor(0x0000, 0xFFFF, PegColor::Fill), 1);
    else
        UIF::fillAspectKind8(thing, PegRect(needleX - 4, needleY - 4, needleX + 4, needleY + 4),
                             PegColor(0x0017, 0x07E0, PegColor::Fill), 1);

    if ((thing->getSignals() & kClickedSignal) == 0)
        return;
    const PegColor textColour(kMeasureColour, 0, 0);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (getMeasurement(x1, y1, x2, y2))
        thing->drawLine(x1, y1, x2, y2, textColour, 1);
    // The text must use the scale the stitches were drawn with, or its distances would not match
    // the picture.
    const std::string text = getMeasuringText(scale);
    thing->drawText(
        PegPoint{static_cast<int16_t>(r.left + 10), static_cast<int16_t>(r.bottom - 20)},
        text.c_str(), textColour, *pegBuiltinFont());
}

} // namespace UICSim
