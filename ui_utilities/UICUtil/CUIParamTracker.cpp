/*
 * Collects the list-type parameters with the trace prefix as tracks and draws the shown ones as
 * curves on a panel. Choosing a list index toggles its track, which then subscribes to its
 * parameter; each change notifies the tracker's observers. Drawing starts at the bitmap provider's
 * drawMissing() and runs through drawGraph(), which first finds a range common to the shown tracks
 * and then has each draw itself. Samples are not stored in a track but read from the last
 * published parameter whenever they are needed.
 */
#include "ui_utilities/UICUtil/CUIParamTracker.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "parameters/PARI/EVariantType.h"
#include "platform/peg/PegColor.h"
#include "platform/peg/PegDefaultFonts.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegThing.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace UICUtil
{

namespace
{
constexpr const char* TRACE_PREFIX = "TR_";
// The plot keeps clear of the panel's edges; the top leaves room for the legend.
constexpr int kPlotMarginSide = 15;
constexpr int kPlotMarginTop = 30;
constexpr int kPlotMarginBottom = 15;
constexpr int kLegendMargin = 4;

// Truncates towards zero, so 114.9 becomes 114; the result must fit 16 bits.
int16_t toCoordinate(double value)
{
    return static_cast<int16_t>(static_cast<int32_t>(std::trunc(value)));
}
} // namespace

UIF::CUIFColor CUIParamTracker::colorOf(int id)
{
    static const int kColors[5][3] = {
        {255, 0, 0}, {0, 0, 255}, {0, 0, 0}, {0, 200, 0}, {0, 130, 130}};
    // Id 7 gives 7 % 5 = 2, black. The id must not be negative, and ids five apart share a colour.
    const int* rgb = kColors[id % 5];
    return UIF::CUIFColor(rgb[0], rgb[1], rgb[2]);
}

// The key table must have a name for the id; the tracker checks this before it makes a track.
CUIParamTracker::CTrack::CTrack(CUIParamTracker* tracker, int id, const UIF::CUIFColor& color)
    : m_color(color), m_id(id),
      m_name(PARI::CParameterKeyTable::getNameById(static_cast<int16_t>(id))), m_tracker(tracker)
{
}

UIF::IUIFTextProvider* CUIParamTracker::CTrack::getTextProvider()
{
    // Made on first use and then kept; m_name is not changed after construction, so the text stays
    // right.
    if (!m_textProvider)
        m_textProvider = new UIF::CUIFSimpleTextProvider(m_name.c_str(), false);
    return m_textProvider.get();
}

// Does not notify anyone itself; setValue() does that after the change.
void CUIParamTracker::CTrack::setShown(bool shown)
{
    m_shown = shown;
    subscribe(m_id, shown);
}

void CUIParamTracker::CTrack::receive(const PARI::CMsgPARParameterChanged& message)
{
    if (m_shown && message.getParameter()->getId() == m_id)
        m_tracker->notifyObservers();
}

// Returns an empty list when nothing was published, the value is of another type, or there are
// fewer than two samples. Long values are converted to double.
std::vector<double> CUIParamTracker::CTrack::getSamples() const
{
    const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(m_id);
    const PARI::CVariant* value =
        parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
    std::vector<double> samples;
    if (value == nullptr)
        return samples;
    if (value->isDoubleList())
        samples = value->getDoubleList();
    else if (value->isLongList())
        samples.assign(value->getLongList().begin(), value->getLongList().end());
    // draw() divides by the number of samples less one, so a single sample must not get through.
    if (samples.size() < 2)
        samples.clear();
    return samples;
}

void CUIParamTracker::CTrack::getRange(double& minimum, double& maximum) const
{
    // Starting from 0 and 1 keeps the range at least 1 wide, so draw() never divides by zero, even
    // for a flat curve. Samples -2 and 0.5 give -2..1.
    minimum = 0.0;
    maximum = 1.0;
    for (double sample : getSamples())
    {
        minimum = std::min(minimum, sample);
        maximum = std::max(maximum, sample);
    }
}

void CUIParamTracker::CTrack::draw(PegThing* widget, int legendLine, double minimum, double maximum)
{
    const std::vector<double> samples = getSamples();
    if (samples.empty())
        return;
    const PegRect& area = widget->mReal;
    const int plotLeft = area.left + kPlotMarginSide;
    const int plotTop = area.top + kPlotMarginTop;
    const int plotRight = area.right - kPlotMarginSide;
    const int plotBottom = area.bottom - kPlotMarginBottom;
    // The first sample lies on the left edge and the last on the right: 4 samples over 300 pixels
    // are 100 apart.
    const double xStep =
        static_cast<double>(plotRight - plotLeft) / static_cast<double>(samples.size() - 1);
    const double yScale = static_cast<double>(plotBottom - plotTop) / (maximum - minimum);
    const uint16_t color = m_color.getRGB565();
    int16_t lastX = 0;
    int16_t lastY = 0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        int16_t x = toCoordinate(plotLeft + static_cast<double>(i) * xStep);
        // Screen y grows downwards, so the minimum lies on the bottom edge. With a plot from 30 to
        // 230 and a range of 0..1, a sample of 0.5 gives 230 - 0.5 * 200 = 130.
        const int16_t y = toCoordinate(plotBottom - (samples[i] - minimum) * yScale);
        x = static_cast<int16_t>(std::clamp<int>(x, plotLeft, plotRight));
        // The first sample has no predecessor and just sets the starting point.
        if (i > 0)
            widget->drawLine(lastX, lastY, x, y, PegColor(color, color, 0), 1);
        lastX = x;
        lastY = y;
    }
    char legend[96];
    // Shows the common range passed in, not the track's own; a longer text is cut to fit the
    // buffer.
    std::snprintf(legend, sizeof legend, "%s (%.1f..%.1f)", m_name.c_str(), minimum, maximum);
    const PegFont& font = *pegBuiltinFont13();
    const PegPoint where{
        static_cast<int16_t>(area.right - font.textWidth(legend) - kLegendMargin),
        static_cast<int16_t>(area.top + legendLine * font.textHeight() + kLegendMargin)};
    widget->drawText(where, legend, PegColor(color, color, 0), font);
}

void CUIParamTracker::CDrawer::drawMissing(PegThing* thing)
{
    m_tracker->drawGraph(thing);
}

CUIParamTracker::CUIParamTracker()
{
    for (int id = 0; id < PARI::PARAMETER_ID_COUNT; ++id)
    {
        const int type = PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id));
        const char* name = PARI::CParameterKeyTable::getNameById(static_cast<int16_t>(id));
        // rfind with position 0 matches at the start alone, so this is a prefix test; the null
        // check must come before the string is built.
        if ((type == PARI::VT_LONG_LIST || type == PARI::VT_DOUBLE_LIST) && name != nullptr &&
            std::string(name).rfind(TRACE_PREFIX, 0) == 0)
        {
            auto* track = new CTrack(this, id, colorOf(id));
            // m_tracks holds raw pointers, so the tracker takes a reference here and gives it back
            // in the destructor.
            track->addRef();
            m_tracks.push_back(track);
        }
    }
}

CUIParamTracker::~CUIParamTracker()
{
    m_drawer = nullptr;
    for (CTrack* track : m_tracks)
        track->release();
    m_tracks.clear();
}

CUIParamTracker::CTrack* CUIParamTracker::trackAt(float value) const
{
    const float index = std::trunc(value);
    // Written as a negated comparison so that NaN is refused too. 2.9 gives index 2, and with no
    // tracks every value is refused.
    if (!(index >= 0.0f) || index >= static_cast<float>(m_tracks.size()))
        return nullptr;
    return m_tracks[static_cast<size_t>(index)];
}

UIF::CUIFPresentationModel* CUIParamTracker::getItem(float value)
{
    return trackAt(value);
}

void CUIParamTracker::setValue(float value)
{
    if (CTrack* track = trackAt(value))
        track->setShown(!track->isShown());
    // Sent even when no track has the index.
    notifyObservers();
}

UIF::IUIFBitmapProvider* CUIParamTracker::getBitmapProvider()
{
    if (!m_drawer)
        m_drawer = new CDrawer(this);
    return m_drawer.get();
}

void CUIParamTracker::drawGraph(PegThing* widget)
{
    auto* panel = dynamic_cast<UIF::CUIFWidget*>(widget);
    if (panel == nullptr || panel->getWidgetType() != UIF::eWidgetPanel)
        return;
    double minimum = 0.0;
    double maximum = 1.0;
    // Two passes are needed: the range must be known in full before the first curve is scaled.
    // Tracks of -2..1 and 0..50 are both drawn on -2..50.
    for (CTrack* track : m_tracks)
        if (track->isShown())
        {
            double low = 0.0;
            double high = 1.0;
            track->getRange(low, high);
            minimum = std::min(minimum, low);
            maximum = std::max(maximum, high);
        }
    int legendLine = 0;
    for (CTrack* track : m_tracks)
        if (track->isShown())
            track->draw(widget, legendLine++, minimum, maximum);
}

} // namespace UICUtil
