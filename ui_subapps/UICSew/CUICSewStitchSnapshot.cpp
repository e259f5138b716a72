// The snapshot base: layout, drawing frame, extent text, icon table and thumbnail.
#include "ui_subapps/UICSew/CUICSewStitchSnapshot.h"

#include "parameters/PARI/EParameterId.h"
#include "platform/peg/L16Screen.h"
#include "platform/peg/PegImageConvert.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegThing.h"
#include "serialisation/BTI/CByteArray.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFBitmapDrawer.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/UIF/UIFBitmapStreams.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_subapps/UICSew/UICSewPublished.h"
#include "ui_subapps/UICSew/UICSewTraceZone.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace UICSew
{

namespace
{

// One width for all snapshots, in thousandths of a millimetre. Read it through getDisplayWidth,
// which applies the lower limit; the stored value itself may be smaller.
int32_t s_displayWidth = CUICSewStitchSnapshot::MIN_DISPLAY_WIDTH;

// The 32-bit result of (value * numerator) / denominator with the product taken in 64 bits;
// a zero denominator counts as 1.
int32_t scale(int32_t value, int32_t numerator, int32_t denominator)
{
    // The wide product matters: 200000 times 20000 is 4000000000, too much for 32 bits. The
    // division cuts towards zero, so -7 * 1 / 2 gives -3.
    const int64_t d = denominator == 0 ? 1 : denominator;
    return static_cast<int32_t>(static_cast<int64_t>(value) * numerator / d);
}

const uint16_t kRangeGrey = UIF::makeRgb565(180, 180, 180);

// The picture of the forbidden needle range, made once for the program; its decoded bitmap is
// dropped with the other loadable pictures when the language changes.
UIF::IUIFBitmapProvider* forbiddenFootRangeIcon()
{
    // The initialiser runs on the first call. Its reference is not given back, so the provider
    // stays valid for every later caller.
    static UIF::CUIFLoadableBitmapProvider* provider = [] {
        auto* p = new UIF::CUIFLoadableBitmapProvider("forbiddenfootrange", nullptr);
        p->setTransparentColor(255, 255, 255);
        p->addRef();
        return p;
    }();
    return provider;
}

// A filled rectangle with a 1-pixel frame, both in the colour.
void fillFramed(PegThing* widget, int left, int top, int right, int bottom, uint16_t colour)
{
    widget->drawRectangle(PegRect(left, top, right, bottom),
                          PegColor(colour, colour, PegColor::Fill), 1);
}

} // namespace

// ---- CTransformation

CUICSewStitchSnapshot::CTransformation& CUICSewStitchSnapshot::CTransformation::reset()
{
    *this = CTransformation();
    return *this;
}

// Takes pattern coordinates to pixels in place. With source extent 50000, destination extent 100,
// source centre 0 and destination centre 60, x = 10000 becomes 20 + 60 = 80.
void CUICSewStitchSnapshot::CTransformation::map(int32_t& x, int32_t& y) const
{
    if (m_rotated)
    {
        // A quarter turn: y becomes the horizontal value and x the vertical one, mirrored within
        // its own range. With bounds -2000 and 3000, x = 3000 turns into -2000 and x = -2000 into
        // 3000.
        const int32_t turnedX = y;
        y = m_rotMin + m_rotMax - x;
        x = turnedX;
    }
    x = scale(x - m_srcCenterX, m_dstExtX, m_srcExtX) + m_dstCenterX;
    y = scale(y - m_srcCenterY, m_dstExtY, m_srcExtY) + m_dstCenterY;
}

void CUICSewStitchSnapshot::CTransformation::unmap(int32_t& x, int32_t& y) const
{
    // Inverts the scaling and shift of map by swapping the two extents. Whole-number division
    // loses the remainder: at 100 pixels for 50000 units, 10499 maps to pixel 20 and comes back as
    // 10000.
    x = scale(x - m_dstCenterX, m_srcExtX, m_dstExtX) + m_srcCenterX;
    y = scale(y - m_dstCenterY, m_srcExtY, m_dstExtY) + m_srcCenterY;
}

void CUICSewStitchSnapshot::CTransformation::fit(int32_t srcLeft, int32_t srcTop, int32_t srcRight,
                                                 int32_t srcBottom, int32_t dstLeft, int32_t dstTop,
                                                 int32_t dstRight, int32_t dstBottom,
                                                 bool keepAspect)
{
    // Both edges belong to the rectangle, hence the + 1. The floor of 1 keeps an empty or reversed
    // rectangle from giving a zero or negative extent.
    const int32_t sw = std::max(srcRight - srcLeft + 1, 1);
    const int32_t sh = std::max(srcBottom - srcTop + 1, 1);
    const int32_t dw = std::max(dstRight - dstLeft + 1, 1);
    const int32_t dh = std::max(dstBottom - dstTop + 1, 1);
    if (keepAspect)
    {
        // One scale serves both axes, taken from the side that is tighter. A source of 100 x 40 in
        // a target of 50 x 40 has ratios 2 and 1, so the width decides and the height shrinks to
        // 20.
        if (static_cast<double>(sh) / dh < static_cast<double>(sw) / dw)
            m_dstExtX = m_dstExtY = dw, m_srcExtX = m_srcExtY = sw;
        else
            m_dstExtX = m_dstExtY = dh, m_srcExtX = m_srcExtY = sh;
    }
    else
    {
        m_dstExtX = dw, m_dstExtY = dh;
        m_srcExtX = sw, m_srcExtY = sh;
    }
    // The middle of the source lands on the middle of the target, so any spare room is split
    // between both sides.
    m_dstCenterX = (dstLeft + dstRight) / 2;
    m_dstCenterY = (dstTop + dstBottom) / 2;
    m_srcCenterX = (srcLeft + srcRight) / 2;
    m_srcCenterY = (srcTop + srcBottom) / 2;
}

void CUICSewStitchSnapshot::CTransformation::fitRotated(int32_t srcLeft, int32_t srcTop,
                                                        int32_t srcRight, int32_t srcBottom,
                                                        int32_t dstLeft, int32_t dstTop,
                                                        int32_t dstRight, int32_t dstBottom,
                                                        bool keepAspect)
{
    m_rotated = true;
    // map mirrors x between these two bounds, so they must be the source's left and right edges.
    m_rotMin = srcLeft;
    m_rotMax = srcRight;
    const int32_t sw = std::max(srcRight - srcLeft + 1, 1);
    const int32_t sh = std::max(srcBottom - srcTop + 1, 1);
    const int32_t dw = std::max(dstRight - dstLeft + 1, 1);
    const int32_t dh = std::max(dstBottom - dstTop + 1, 1);
    if (keepAspect)
    {
        // After the turn the source width runs along the target height and the source height along
        // its width, so the ratios are taken crosswise. A source of 40 x 100 in a target of 100 x
        // 50 gives 0.8 against 1, and the target width decides.
        if (static_cast<double>(sw) / dh < static_cast<double>(sh) / dw)
            m_dstExtX = m_dstExtY = dw, m_srcExtX = m_srcExtY = sh;
        else
            m_dstExtX = m_dstExtY = dh, m_srcExtX = m_srcExtY = sw;
        m_dstCenterX = (dstLeft + dstRight) / 2;
        m_dstCenterY = (dstTop + dstBottom) / 2;
        // The centres are swapped too, because map subtracts them after it has turned the point.
        m_srcCenterX = (srcTop + srcBottom) / 2;
        m_srcCenterY = (srcLeft + srcRight) / 2;
    }
    else
    {
        // Also one scale for both axes, but the source width always fills the target height. The
        // source top sits on the left edge, and a long source may run past the right one.
        m_dstExtX = m_dstExtY = dh;
        m_srcExtX = m_srcExtY = sw;
        m_dstCenterX = dstLeft;
        m_dstCenterY = (dstTop + dstBottom) / 2;
        m_srcCenterX = srcTop;
        m_srcCenterY = (srcLeft + srcRight) / 2;
    }
}

// ---- CDrawer, CTextProviderExtent

CUICSewStitchSnapshot::CDrawer::CDrawer(CUICSewStitchSnapshot* owner) : m_owner(owner)
{
    TCSI_ASSERT(owner != nullptr);
}

void CUICSewStitchSnapshot::CDrawer::drawMissing(PegThing* widget)
{
    // Brings the owner's whole drawing into play when the widget asks for the picture; the owner
    // is a plain pointer and must still exist then.
    m_owner->draw(widget);
}

CUICSewStitchSnapshot::CTextProviderExtent::CTextProviderExtent(CUICSewStitchSnapshot* owner)
    : m_owner(owner)
{
    TCSI_ASSERT(owner != nullptr);
}

const char* CUICSewStitchSnapshot::CTextProviderExtent::getText()
{
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    // The last argument asks for the extent of a single repetition, the same one the thumbnail
    // uses.
    m_owner->getExtent(minX, maxX, minY, maxY, false, true);
    // Rounds thousandths to the nearest whole millimetre: 4600 gives 5 and 4400 gives 4. The
    // returned text lives in this object and is overwritten by the next call.
    std::snprintf(m_text, sizeof m_text, "%dx%d", static_cast<int>((maxX - minX + 500) / 1000),
                  static_cast<int>((maxY - minY + 500) / 1000));
    return m_text;
}

// ---- icons

void CUICSewStitchSnapshot::CPatternTypeIcons::setIcon(int type, UIF::IUIFBitmapProvider* icon)
{
    if (!icon)
        return;
    if (findIcon(type))
    {
        // The first icon of a type stays; a provider nobody else holds goes here.
        icon->addRef();
        icon->release();
        return;
    }
    // The table owns its entries through plain pointers; clear deletes them.
    auto* entry = new CIcon{type, {}};
    entry->provider = icon;
    m_icons.push_back(entry);
}

UIF::IUIFBitmapProvider* CUICSewStitchSnapshot::CPatternTypeIcons::findIcon(int type) const
{
    for (const CIcon* icon : m_icons)
        if (icon->type == type)
            return icon->provider.get();
    return nullptr;
}

void CUICSewStitchSnapshot::CPatternTypeIcons::clear()
{
    for (CIcon* icon : m_icons)
        delete icon;
    m_icons.clear();
}

CUICSewStitchSnapshot::CActionSetPatternTypeIcon::CActionSetPatternTypeIcon(
    CPatternTypeIcons* icons, int type, UIF::IUIFBitmapProvider* icon)
    : m_icons(icons), m_type(type)
{
    TCSI_ASSERT(icons != nullptr);
    m_icon = icon;
}

void CUICSewStitchSnapshot::CActionSetPatternTypeIcon::doExecute(int)
{
    // The table is changed when the action runs, not when it is made. If the type has gained an
    // icon by then, that earlier one stays.
    m_icons->setIcon(m_type, m_icon.get());
}

// ---- the snapshot

CUICSewStitchSnapshot::CUICSewStitchSnapshot() : m_drawer(new CDrawer(this))
{
    // Paired with the release in the destructor.
    m_drawer->addRef();
}

CUICSewStitchSnapshot::~CUICSewStitchSnapshot()
{
    m_drawer->release();
    // Exists only if getExtentTextProvider was called, hence the check.
    if (m_extentText)
        m_extentText->release();
}

void CUICSewStitchSnapshot::drawContent(CTransformation&, PegThing*, bool) {}

bool CUICSewStitchSnapshot::mayRotate()
{
    return true;
}

CUICSewStitchSnapshot::CTextProviderExtent* CUICSewStitchSnapshot::getExtentTextProvider()
{
    if (!m_extentText)
    {
        m_extentText = new CTextProviderExtent(this);
        m_extentText->addRef();
    }
    return m_extentText;
}

int32_t CUICSewStitchSnapshot::getDisplayWidth()
{
    return std::max(s_displayWidth, MIN_DISPLAY_WIDTH);
}

bool CUICSewStitchSnapshot::setDisplayWidth(int32_t width)
{
    // False tells the caller that nothing changed. The comparison is with the stored width, not
    // with the one raised to the minimum.
    if (width == s_displayWidth)
        return false;
    TCSI_ASSERT(width >= 1);
    s_displayWidth = width;
    return true;
}

CUICSewStitchSnapshot::CPatternTypeIcons& CUICSewStitchSnapshot::getPatternTypeIcons()
{
    // Never destroyed: released at exit, a loadable icon would outlive the providers' registry.
    static auto* icons = new CPatternTypeIcons();
    return *icons;
}

CUICSewStitchSnapshot::CActionSetPatternTypeIcon*
CUICSewStitchSnapshot::createActionSetPatternTypeIcon(int type, UIF::IUIFBitmapProvider* icon)
{
    return new CActionSetPatternTypeIcon(&getPatternTypeIcons(), type, icon);
}

// Chooses between three layouts: turned by a quarter, fitted to the pattern, or at the fixed scale
// of the display width. Style flags of the widget decide first, then the width of the pattern.
void CUICSewStitchSnapshot::computeTransformation(PegThing* widget, CTransformation& t)
{
    const uint16_t s = widget->getStyle();
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    getExtent(minX, maxX, minY, maxY, (s & SSF_REFERENCE_BALANCE) != 0, (s & SSF_SINGLE) != 0);
    const int32_t w = std::max(maxX - minX + 1, 1);

    const bool landscape = (s & (SSF_LANDSCAPE_FIT | SSF_LANDSCAPE)) != 0;
    const int inset = landscape ? 2 : 5;
    const PegRect& r = widget->mReal;
    const int32_t left = r.left + inset, top = r.top + inset;
    const int32_t right = r.right - inset, bottom = r.bottom - inset;
    const int32_t innerWidth = right - left + 1;

    if (landscape && mayRotate())
    {
        // With SSF_LANDSCAPE_FIT the whole pattern is made to fit; with SSF_LANDSCAPE alone it
        // starts at the left edge and may run out on the right.
        t.fitRotated(minX, minY, maxX, maxY, left, top, right, bottom,
                     (s & SSF_LANDSCAPE_FIT) != 0);
    }
    else if (w > getDisplayWidth() + 600 || (s & SSF_SINGLE) != 0)
    {
        t.fit(minX, minY, maxX, maxY, left, top, right, bottom, true);
        // About 120 % of the pattern, cut down to whole-millimetre steps of about a fifth of it.
        int32_t e = t.getSrcExtX();
        // A larger source extent shrinks the picture and leaves a margin. From 30000 this gives
        // 36000, a step of 7000 and finally 35000; from 4000 it gives 4800, where the step falls
        // to 1 and changes nothing. The fit above made both source extents equal, so X stands for
        // both.
        e += e / 5;
        const int32_t g = std::max((e / 5) / 1000 * 1000, 1);
        e = (e / g) * g;
        if (e > 0)
            t.setSrcExtX(e).setSrcExtY(e);
    }
    else
    {
        // Inner width and display width are used for both axes, which keeps the proportions.
        // Pattern x = 0 goes to the middle of the widget, so a pattern lying to one side is shown
        // there.
        t.setDstExtX(innerWidth)
            .setDstExtY(innerWidth)
            .setSrcExtX(getDisplayWidth())
            .setSrcExtY(getDisplayWidth())
            .setDstCenterX((left + right) / 2)
            .setSrcCenterX(0);
        const bool reverse = Published::isTrue(PARI::SEW_PERMANENT_REVERSE_Y);
        // In reverse the largest y sits on the bottom edge, otherwise the smallest y on the top
        // edge; the pattern then extends towards the opposite edge.
        if (reverse)
            t.setDstCenterY(bottom).setSrcCenterY(maxY);
        else
            t.setDstCenterY(top).setSrcCenterY(minY);
        if (s & SSF_FIT_LENGTH)
        {
            // Refitted when a single repetition runs past the far edge.
            auto pastEdge = [&] {
                // Tests the end opposite the anchored one. The extents are captured by reference,
                // so the second call sees the values that getExtent has refreshed.
                int32_t x = 0, y = reverse ? minY : maxY;
                t.map(x, y);
                return reverse ? y < top : y > bottom;
            };
            if (pastEdge())
            {
                // The first extent may cover more than one repetition. If one repetition alone
                // stays inside, the fixed scale is kept and the rest may run past the edge.
                getExtent(minX, maxX, minY, maxY, false, true);
                if (pastEdge())
                    t.fit(minX, minY, maxX, maxY, left, top, right, bottom, true);
            }
        }
    }
    // Comes last because it replaces the vertical anchor chosen above: the smallest y goes to the
    // top edge, also in reverse.
    if (s & SSF_REPEAT)
        t.setDstCenterY(top).setSrcCenterY(minY);
}

void CUICSewStitchSnapshot::draw(PegThing* widget)
{
    const uint16_t s = widget->getStyle();
    if (s & SSF_HIDDEN)
        return;
    const bool single = (s & SSF_SINGLE) != 0;
    // Forbidden ranges are left out for landscape and single pictures and for patterns with
    // sideway motion.
    const bool ranges =
        (s & (SSF_LANDSCAPE_FIT | SSF_LANDSCAPE | SSF_SINGLE)) == 0 && !hasSidewayMotion();
    CTransformation t;
    computeTransformation(widget, t);
    // Ranges and grid come before the content so that the stitches lie on top of them; the edges
    // are shaded last, over the finished picture.
    if (ranges)
        drawForbiddenRanges(t, widget);
    if (s & SSF_GRID)
        drawGrid(t, widget);
    drawContent(t, widget, single);
    shadeEdges(widget);
}

void CUICSewStitchSnapshot::drawForbiddenRanges(CTransformation& t, PegThing* widget)
{
    std::vector<double> list;
    // The list holds pairs of from and to in millimetres. Without a published list nothing is
    // marked, whereas a published but empty one marks the full width.
    if (!Published::getDoubles(PARI::TAV_ALLOWED_NEEDLE_PENETRATION_RANGE, list))
        return;
    const PegRect& r = widget->mReal;
    const int32_t left = r.left + 5, right = r.right - 5, top = r.top, bottom = r.bottom;
    bool iconSet = false;
    int32_t iconX = 0, iconY = 0;
    bool restricted = true;
    if (list.size() == 2)
    {
        // A single pair restricts only if it is narrower than the display width. At a display
        // width of 9000, -4.5 to 4.5 gives 9000 and does not restrict, while -4.5 to 3.5 gives
        // 8000 and does.
        restricted = static_cast<int32_t>((list[1] - list[0]) * 1000.0) < getDisplayWidth();
        std::vector<double> needleBar;
        if (!restricted && Published::getDoubles(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE, needleBar))
        {
            // A needle bar range that is published but empty counts as a restriction of its own.
            // The icon is then placed at the left here, even if no area gets filled below.
            restricted = needleBar.empty();
            if (restricted)
                iconSet = true, iconX = left, iconY = top;
        }
    }
    if (restricted)
    {
        auto area = [&](int32_t from, int32_t to) {
            fillFramed(widget, from, top, to, bottom, kRangeGrey);
            if (!iconSet)
                iconSet = true, iconX = from, iconY = top;
        };
        // Fills the gaps between the allowed pairs, which must ascend. With the widget area from 5
        // to 105 and pairs at 20 to 40 and 60 to 80, it fills 5 to 20, 40 to 60 and 80 to 105,
        // with the icon in the first gap.
        int32_t border = left;
        for (size_t i = 0; i + 1 < list.size(); i += 2)
        {
            int32_t xl = static_cast<int32_t>(list[i] * 1000.0), xh = 0;
            int32_t yl = 0, yh = 0;
            xh = static_cast<int32_t>(list[i + 1] * 1000.0);
            t.map(xl, yl);
            t.map(xh, yh);
            if (xl > border)
                area(border, xl);
            border = xh;
        }
        if (border < right)
            area(border, right);
    }
    if (!iconSet)
        return;
    // The bitmap may be missing, in which case the areas stay without an icon.
    if (PegBitmap* icon = forbiddenFootRangeIcon()->getBitmap())
        widget->drawBitmap(
            PegPoint{static_cast<int16_t>(iconX + 2), static_cast<int16_t>(iconY + 2)}, *icon);
}

void CUICSewStitchSnapshot::drawGrid(CTransformation& t, PegThing* widget)
{
    const PegRect& r = widget->mReal;
    const PegColor grey(kRangeGrey, 0, 0);
    // Each walk ends at the edge, or where a 10 mm step no longer moves a pixel.
    auto columnAt = [&](int32_t k) {
        int32_t x = k * 10000, y = 0;
        t.map(x, y);
        return x;
    };
    auto rowAt = [&](int32_t k) {
        int32_t x = 0, y = k * 10000;
        t.map(x, y);
        return y;
    };
    // Four walks go outwards from pattern zero: columns to the right and left, then rows up and
    // down. Zero belongs to one walk per axis, so its line is drawn once. previous starts at a
    // value that no pixel is expected to have.
    for (int32_t k = 0, previous = INT32_MIN;; ++k)
    {
        const int32_t x = columnAt(k);
        // The second test also ends the walk at tiny scales: with 100 pixels for 2000000 units,
        // 10000 units are half a pixel, so steps 0 and 1 share a pixel and the walk stops.
        if (x >= r.right || x == previous)
            break;
        widget->drawLine(x, r.top, x, r.bottom, grey, 1);
        previous = x;
    }
    for (int32_t k = -1, previous = INT32_MAX;; --k)
    {
        const int32_t x = columnAt(k);
        if (x <= r.left || x == previous)
            break;
        widget->drawLine(x, r.top, x, r.bottom, grey, 1);
        previous = x;
    }
    for (int32_t k = 0, previous = INT32_MAX;; --k)
    {
        const int32_t y = rowAt(k);
        if (y <= r.top || y == previous)
            break;
        widget->drawLine(r.left, y, r.right, y, grey, 1);
        previous = y;
    }
    for (int32_t k = 1, previous = INT32_MIN;; ++k)
    {
        const int32_t y = rowAt(k);
        if (y >= r.bottom || y == previous)
            break;
        widget->drawLine(r.left, y, r.right, y, grey, 1);
        previous = y;
    }
}

void CUICSewStitchSnapshot::shadeEdges(PegThing* widget)
{
    // The cast also yields null when there is no screen. Other screen types and drawing into a
    // bitmap get no edge shading.
    auto* screen = dynamic_cast<L16Screen*>(UIF::getScreen());
    if (!screen || screen->isDrawingToBitmap())
        return;
    PegRect r = widget->mReal;
    auto* uifWidget = dynamic_cast<UIF::CUIFWidget*>(widget);
    UIF::CUIFVisualAspect* aspect = uifWidget ? uifWidget->getCurrentVisualAspect() : nullptr;
    // A visual aspect of any kind but 1 has the area pulled in by 3 pixels on each side; without
    // an aspect the full widget is used.
    if (aspect && aspect->getKind() != 1)
        r = PegRect(r.left + 3, r.top + 3, r.right - 3, r.bottom - 3);
    UIF::CUIFBitmapDrawer drawer(screen, r);
    drawer.markEdges(UIF::makeRgb565(70, 70, 70), UIF::makeRgb565(0, 0, 255), 0xFFFF,
                     UIF::makeRgb565(0, 221, 0), UIF::makeRgb565(240, 240, 240),
                     UIF::makeRgb565(160, 160, 160));
}

void CUICSewStitchSnapshot::renderThumbnail(PARI::CParameterPtr& out, int width, int height,
                                            bool rotated, bool keepAspect)
{
    // Cleared first, so each early return leaves the caller with null rather than an older
    // thumbnail.
    out = nullptr;
    PegScreen* screen = UIF::getScreen();
    std::unique_ptr<PegOwnedBitmap> bitmap = screen ? screen->createBitmap(width, height) : nullptr;
    if (!bitmap)
    {
        traceError("CUICSewStitchSnapshot: no off-screen bitmap of " + std::to_string(width) +
                   " x " + std::to_string(height) + " pixels; no thumbnail");
        return;
    }
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    getExtent(minX, maxX, minY, maxY, false, true);
    CTransformation t;
    // keepAspect matters for the rotated fit alone; the upright one keeps the proportions in any
    // case. The target runs to width - 1 and height - 1 because the edges are inclusive.
    if (rotated)
        t.fitRotated(minX, minY, maxX, maxY, 0, 0, width - 1, height - 1, keepAspect);
    else
        t.fit(minX, minY, maxX, maxY, 0, 0, width - 1, height - 1, true);

    // A temporary panel of the bitmap's size, since drawContent draws through a widget; it is
    // deleted once drawing has ended.
    auto* panel = new UIF::CUIFPanel(0, 0, static_cast<uint16_t>(width),
                                     static_cast<uint16_t>(height), uint16_t{0}, uint16_t{0});
    if (screen->beginDraw(panel, bitmap.get()))
    {
        // The white ground must come before the content, which would otherwise be covered.
        panel->drawRectangle(panel->mReal, PegColor(0xFFFF, 0xFFFF, PegColor::Fill), 1);
        drawContent(t, panel, true);
        screen->endDraw(panel, bitmap.get());
    }
    delete panel;

    int32_t length = 0;
    std::unique_ptr<uint8_t[]> stream = UIF::createRawBitmapStream(&bitmap->bitmap, length);
    // The encoded stream is all that is needed from here on, so the pixels are freed before the
    // next copy is made.
    bitmap.reset();
    // The parameter's byte array counts in 16 bits: a longer stream would be cut and decode
    // as garbage.
    if (length <= 0 || length > 0xFFFF)
    {
        traceError("CUICSewStitchSnapshot: thumbnail of " + std::to_string(width) + " x " +
                   std::to_string(height) + " pixels needs " + std::to_string(length) +
                   " bytes, more than the 65535 a thumbnail parameter holds; no thumbnail");
        return;
    }
    void* bytes = std::malloc(static_cast<size_t>(length));
    std::memcpy(bytes, stream.get(), static_cast<size_t>(length));
    auto* array = new BTI::CByteArray();
    // The narrowing loses nothing after the check above: 65535 still fits, while 65536 would have
    // become 0.
    array->attach(bytes, static_cast<uint16_t>(length));
    out = new PARI::CParameter(PARI::TAV_THUMBNAIL, new PARI::CVariant(array));
}

} // namespace UICSew
