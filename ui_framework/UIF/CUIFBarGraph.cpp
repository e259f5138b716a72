// The bar graph's range, bar, indicators, background and indicator widget. Coordinates are
// computed in floating point and truncated toward zero.
#include "ui_framework/UIF/CUIFBarGraph.h"

#include "platform/peg/PegBitmap.h"
#include "ui_framework/UIF/CUIFBitmapDescriptor.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"

#include <algorithm>
#include <utility>

namespace UIF
{

// Gives the graph a default model, so it can draw at once. Passing null to the other constructor
// makes a graph without a model, which the drawing methods accept.
CUIFBarGraph::CUIFBarGraph(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id,
                           uint16_t style)
    : CUIFBarGraph(x, y, width, height, new CUIFDefaultValueModel, id, style)
{
}

CUIFBarGraph::CUIFBarGraph(int16_t x, int16_t y, uint16_t width, uint16_t height,
                           CUIFValueModel* model, uint16_t id, uint16_t style)
    : CUIFWidget(x, y, width, height, id, style)
{
    swapModel(m_model, model);
}

CUIFBarGraph::~CUIFBarGraph()
{
    // Lets go of the model by the same route that took it. The template argument is spelled out
    // because it can't be deduced from nullptr.
    swapModel<CUIFValueModel>(m_model, nullptr);
}

void CUIFBarGraph::setModel(CUIFValueModel* model)
{
    swapModel(m_model, model);
}

void CUIFBarGraph::setMode(bool alternative)
{
    changeAndRepaint(m_alternative, alternative);
}

void CUIFBarGraph::setShowDefaultValue(bool show)
{
    changeAndRepaint(m_showDefaultValue, show);
}

void CUIFBarGraph::setIndicatorId(uint16_t id)
{
    // An id of 0 means that no indicator widget is moved.
    changeAndRepaint(m_indicatorId, id);
}

void CUIFBarGraph::getRange(float& minimum, float& maximum)
{
    // Equal scale limits mean that the graph has no scale of its own and follows the model: scale
    // 0 to 0 with a model of 0 to 100 gives 0 to 100. Without a model the scale is returned even
    // if it is empty.
    if (m_scaleMinimum != m_scaleMaximum || !m_model)
    {
        minimum = m_scaleMinimum;
        maximum = m_scaleMaximum;
        return;
    }
    minimum = m_model->getMinimum();
    maximum = m_model->getMaximum();
}

// Turns the limits into a start and a length, swapping reversed ones: 10 to 0 becomes low 0,
// length 10. False means an empty range, and callers must then stop, since they divide by the
// length.
bool CUIFBarGraph::range(float& low, float& length)
{
    float high;
    getRange(low, high);
    if (high < low)
        std::swap(low, high);
    length = high - low;
    return length > 0;
}

void CUIFBarGraph::drawOverlay()
{
    // moveIndicator uses the model without a check of its own and relies on this one.
    if (!m_model)
        return;
    if (m_alternative)
        drawIndicators();
    else
        drawBar();
    if (m_indicatorId != 0)
        moveIndicator();
}

void CUIFBarGraph::drawBar()
{
    CUIFVisualAspect* normal = findVisualAspect(eVisualNormal);
    CUIFVisualAspect* bar = findVisualAspect(eVisualHighlighted);
    float low, length;
    if (!m_model || !normal || !bar || !range(low, length))
        return;
    // The clamp keeps the fraction f between 0 and 1, so the bar can't leave the widget.
    const float v = std::clamp(
        m_showDefaultValue ? m_model->getDefaultValue() : m_model->getValue(), low, low + length);
    const float f = (v - low) / length;
    const int W = getWidth(), H = getHeight();
    const int L = mReal.left, B = mReal.bottom;
    PegRect r = mReal;
    // The edges are inclusive, hence the 1. With left 10, width 100 and f = 0.5 the right edge is
    // 10 + 50 - 1 = 59, which makes 50 columns; at f = 0 it lies left of the start.
    if (W > H)
        r.right = static_cast<int16_t>(static_cast<int>(L + W * f) - 1);
    else if (W < H)
        r.top = static_cast<int16_t>(static_cast<int>(B - H * f) + 1);
    else
    {
        // A square graph shows a point instead of a bar, two columns wide and one row high, that
        // moves right and up together as the value grows.
        r.left = static_cast<int16_t>(static_cast<int>(L + W * f) - 1);
        r.right = static_cast<int16_t>(static_cast<int>(L + W * f));
        r.top = r.bottom = static_cast<int16_t>(static_cast<int>(B - H * f) + 1);
    }
    const CUIFColor& fill = isHighlighted() ? bar->getFrameColor() : bar->getFillColor();
    const uint16_t fillValue = fill.getRGB565();
    if (bar->getKind() == eAspectFill)
    {
        drawRectangle(r, PegColor(fillValue, fillValue, PegColor::Fill), 0);
        return;
    }
    // The border comes from the normal aspect, the filling from the highlighted one. A disabled
    // frame colour gives width 0.
    const CUIFColor& frame = normal->getFrameColor();
    drawRectangle(r, PegColor(frame.getRGB565(), fillValue, PegColor::Fill),
                  frame.isEnabled() ? 1 : 0);
}

void CUIFBarGraph::drawIndicators()
{
    CUIFVisualAspect* normal = findVisualAspect(eVisualNormal);
    CUIFVisualAspect* bar = findVisualAspect(eVisualHighlighted);
    float low, length;
    if (!m_model || !normal || !bar || !range(low, length))
        return;
    const int W = getWidth(), H = getHeight();
    const int L = mReal.left, T = mReal.top, B = mReal.bottom;
    const float values[2] = {m_model->getDefaultValue(),
                             std::clamp(m_model->getValue(), low, low + length)};
    // Paired by index with the values: the fixed bitmap marks the default value, the model bitmap
    // the current one. The current one is drawn second and so covers the other where they overlap.
    CUIFBitmapDescriptor* descriptors[2] = {bar->findFixedBitmap(), bar->findModelBitmap()};
    for (int i = 0; i < 2; ++i)
    {
        CUIFBitmapDescriptor* d = descriptors[i];
        IUIFBitmapProvider* provider = d ? d->getProvider() : nullptr;
        const PegBitmap* bitmap = provider ? provider->getBitmap() : nullptr;
        if (!bitmap)
            continue;
        const int bw = bitmap->width, bh = bitmap->height;
        const float f = (values[i] - low) / length;
        int x, y;
        if (W > H)
        {
            // Alignment 0 puts the bitmap before the value's place and 2 starts it there.
            // Otherwise it travels over W - bw, so it stays inside: width 100 and bitmap 10 give
            // offsets 0 to 90.
            const int align = d->getPlacement().getHorizontalAlign();
            x = align == 0   ? static_cast<int>(L + W * f - bw)
                : align == 2 ? static_cast<int>(L + W * f)
                             : static_cast<int>(L + (W - bw) * f);
            y = T + (H - bh) / 2;
        }
        else
        {
            // The same three cases measured up from the bottom, with y as the bitmap's top row.
            // For B = 109, H = 100, bh = 10 and f = 1 the last case gives 19 - 10 + 1 = 10, the
            // graph's top row.
            const int align = d->getPlacement().getVerticalAlign();
            y = align == 0   ? static_cast<int>(B - H * f) - bh + 1
                : align == 2 ? static_cast<int>(B - H * f)
                             : static_cast<int>(B - (H - bh) * f) - bh + 1;
            x = L + (W - bw) / 2;
        }
        drawBitmap(PegPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}, *bitmap);
    }
}

void CUIFBarGraph::drawBackground()
{
    // The qualified call asks the base class directly, past any override. States other than
    // selected share the normal background.
    CUIFVisualAspect* aspect = findVisualAspect(
        CUIFWidget::getVisualState() == eVisualSelected ? eVisualSelected : eVisualNormal);
    if (!m_model || !aspect)
        return;
    const CUIFColor& frame = aspect->getFrameColor();
    const CUIFColor& fill = aspect->getFillColor();
    if (!frame.isEnabled() && !fill.isEnabled())
        return;
    const int kind = aspect->getKind();
    // The fill kind has no border, the double frame gets 2 and other kinds 1; a disabled frame
    // colour overrides them all.
    int width = kind == eAspectFill ? 0 : kind == eAspectDoubleFrame ? 2 : 1;
    if (!frame.isEnabled())
        width = 0;
    drawRectangle(
        mClient,
        PegColor(frame.getRGB565(), fill.getRGB565(), fill.isEnabled() ? PegColor::Fill : 0),
        width);
}

void CUIFBarGraph::moveIndicator()
{
    PegThing* indicator = nullptr;
    // Climbs from the graph's parent and looks at the direct children of each level, so the
    // nearest match wins. The break leaves only the inner loop; the test of indicator ends the
    // outer one.
    for (PegThing* level = getParent(); level && !indicator; level = level->getParent())
        for (PegThing* child = level->getFirstChild(); child; child = child->getNext())
            if (child->getId() == m_indicatorId)
            {
                indicator = child;
                break;
            }
    if (!indicator)
        return;
    // The value stays within the model's limits; its place follows the graph's scale, as the
    // bar's does.
    float minimum = m_model->getMinimum(), maximum = m_model->getMaximum();
    // std::clamp requires its limits in ascending order.
    if (maximum < minimum)
        std::swap(minimum, maximum);
    float low, length;
    if (!range(low, length))
        return;
    // The fraction may leave 0 to 1 when the scale is narrower than the model: value 100 on a
    // scale of 0 to 50 gives 2. The limits of the parent below then hold the widget back.
    const float f = (std::clamp(m_model->getValue(), minimum, maximum) - low) / length;
    const int W = getWidth(), H = getHeight();
    PegRect r = indicator->mReal;
    const int iw = r.width(), ih = r.height();
    // Centres the widget on the value along the longer side and leaves its other coordinate alone.
    // A square graph counts as vertical here.
    if (W > H)
        r.left = static_cast<int16_t>(static_cast<int>(mReal.left + W * f - iw / 2.0f));
    else
        r.top = static_cast<int16_t>(static_cast<int>(mReal.bottom - H * f - ih / 2.0f));
    r.right = static_cast<int16_t>(r.left + iw - 1);
    r.bottom = static_cast<int16_t>(r.top + ih - 1);
    // Kept inside the indicator's parent.
    if (const PegThing* parent = indicator->getParent())
    {
        const PegRect& p = parent->mReal;
        // The right edge is corrected before the left and the bottom before the top, so a widget
        // larger than its parent ends up aligned to the left and top.
        if (r.right > p.right)
            r.shift(p.right - r.right, 0);
        if (r.left < p.left)
            r.shift(p.left - r.left, 0);
        if (r.bottom > p.bottom)
            r.shift(0, p.bottom - r.bottom);
        if (r.top < p.top)
            r.shift(0, p.top - r.top);
    }
    // This runs during drawing. Invalidating a widget that hasn't moved would ask for another
    // repaint each time.
    const PegRect& now = indicator->mReal;
    if (r.left == now.left && r.top == now.top && r.right == now.right && r.bottom == now.bottom)
        return;
    // Invalidated before and after the move, so that both the place it leaves and the one it takes
    // are repainted.
    indicator->invalidate(indicator->mClip);
    indicator->resize(r);
    indicator->invalidate(indicator->mClip);
}

} // namespace UIF
