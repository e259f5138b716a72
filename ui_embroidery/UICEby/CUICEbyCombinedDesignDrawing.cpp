// The drawing of the combined design model: every colour block as its stitch lines in the thread
// colour or in grey, the selected design or the current block on top, a raised, shaded look
// when the zoom shows it, the drawings kept per hoop view, the pause of the shading while a
// design moves, and thumbnails of the designs or of a design file.
//
// Straight onto the screen for a widget, lines go through the screen; for a kept drawing and a
// thumbnail they are written into an off-screen bitmap (a transform made relative to the widget
// draws in bitmap coordinates), on which the shading passes then work. The screen's drawing is
// redirected into that bitmap meanwhile, so the thumbnail's white ground lands there too.
// Window thread only.
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"

#include "embroidery/UEPI/ICombinedDesign.h"
#include "embroidery/UEPI/IDesignIterator.h"
#include "embroidery/UEPI/IStitchCoord.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IThreadData.h"
#include "embroidery/UEPI/IUepMGR.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegImageConvert.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegThing.h"
#include "serialisation/BTI/CByteArray.h"
#include "ui_embroidery/UICEby/CDrawingBitmapPool.h"
#include "ui_embroidery/UICEby/UICEbyTraceZone.h"
#include "ui_framework/UIF/CUIFBitmapDrawer.h"
#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/UIFBitmapStreams.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace UICEby
{

namespace
{

constexpr uint16_t kThumbnailGround = CDrawingBitmapPool::kBackground;
constexpr uint16_t kThreadCutFrame = 0x0000;
constexpr uint16_t kThreadCutFill = 0xB800;
// A thread lighter than this (red + green + blue) would vanish on the white hoop.
constexpr int kLightestThread = 700;
constexpr int kThumbnailSide = 80;
constexpr int kLargeScreenThumbnailSide = 110;
constexpr int kSmallScreenWidth = 320;

const UIF::CUIFColor& inactiveGrey()
{
    static const UIF::CUIFColor grey(187, 187, 187);
    return grey;
}

UIF::CUIFColor adjusted(UIF::CUIFColor colour, int amount)
{
    colour.adjustBrightness(amount);
    return colour;
}

int mapX(const CHoopViewTransform& transform, int x)
{
    int y = 0;
    transform.apply(x, y);
    return x;
}

// 9 design units (0.9 mm) span at least 3 pixels: shading and the outline finish show.
bool showsShading(const CHoopViewTransform& transform)
{
    return std::abs(mapX(transform, 10) - mapX(transform, 1)) >= 3;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// A pixel of a mapped position; far outside the screen at a high zoom.
struct SPixel
{
    int x;
    int y;
};

// A node's position, truncated toward zero and held in the 32-bit range, mapped.
SPixel mapped(UEPI::IStitchCoord& node, const CHoopViewTransform& transform)
{
    float fx = 0.0f;
    float fy = 0.0f;
    node.getPosition(fx, fy);
    auto truncated = [](float v) {
        if (std::isnan(v))
            return 0;
        if (v <= -2147483648.0f)
            return std::numeric_limits<int>::min();
        if (v >= 2147483647.0f)
            return std::numeric_limits<int>::max();
        return static_cast<int>(v);
    };
    int x = truncated(fx);
    int y = truncated(fy);
    transform.apply(x, y);
    return {x, y};
}

bool contains(const PegRect& r, const SPixel& p)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// One pixel of the off-screen bitmap; nothing outside it.
void setPixel(PegOwnedBitmap& bitmap, int x, int y, uint16_t colour)
{
    if (x < 0 || y < 0 || x >= bitmap.bitmap.width || y >= bitmap.bitmap.height)
        return;
    bitmap.pixels16()[static_cast<size_t>(y) * bitmap.bitmap.width + x] = colour;
}

// A line of one pixel into the off-screen bitmap, cut to it first (a zoomed view puts stitches
// far outside), then drawn point by point from one end to the other.
void lineInto(PegOwnedBitmap& bitmap, SPixel from, SPixel to, uint16_t colour)
{
    const int right = bitmap.bitmap.width - 1;
    const int bottom = bitmap.bitmap.height - 1;
    auto inside = [&](const SPixel& p) {
        return p.x >= 0 && p.y >= 0 && p.x <= right && p.y <= bottom;
    };
    int x = from.x, y = from.y, xEnd = to.x, yEnd = to.y;
    if (!inside(from) || !inside(to))
    {
        // Liang-Barsky: each edge narrows the part of the segment inside.
        const double x0 = from.x, y0 = from.y;
        const double dx = static_cast<double>(to.x) - from.x;
        const double dy = static_cast<double>(to.y) - from.y;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {x0, right - x0, y0, bottom - y0};
        double t0 = 0.0, t1 = 1.0;
        for (int i = 0; i < 4; ++i)
        {
            if (p[i] == 0.0)
            {
                if (q[i] < 0.0)
                    return;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0.0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1)
                return;
        }
        x = std::clamp(static_cast<int>(std::lround(x0 + t0 * dx)), 0, right);
        y = std::clamp(static_cast<int>(std::lround(y0 + t0 * dy)), 0, bottom);
        xEnd = std::clamp(static_cast<int>(std::lround(x0 + t1 * dx)), 0, right);
        yEnd = std::clamp(static_cast<int>(std::lround(y0 + t1 * dy)), 0, bottom);
    }
    const int width = bitmap.bitmap.width;
    uint16_t* pixels = bitmap.pixels16();
    const int ax = std::abs(xEnd - x), sx = x < xEnd ? 1 : -1;
    const int ay = -std::abs(yEnd - y), sy = y < yEnd ? 1 : -1;
    int error = ax + ay;
    for (;;)
    {
        pixels[static_cast<size_t>(y) * width + x] = colour;
        if (x == xEnd && y == yEnd)
            return;
        const int e2 = 2 * error;
        if (e2 >= ay)
        {
            error += ay;
            x += sx;
        }
        if (e2 <= ax)
        {
            error += ax;
            y += sy;
        }
    }
}

// The encoded picture as a TAV_THUMBNAIL parameter; null when it does not fit the parameter's
// byte array (16-bit length).
PARI::CParameterPtr thumbnailParameter(const PegBitmap& bitmap, bool asBmp)
{
    int32_t length = 0;
    std::unique_ptr<uint8_t[]> stream =
        asBmp ? UIF::createBmpStream(&bitmap, length) : UIF::createRawBitmapStream(&bitmap, length);
    if (!stream || length <= 0 || length > std::numeric_limits<uint16_t>::max())
    {
        traceWarning("Thumbnail of " + std::to_string(bitmap.width) + " x " +
                     std::to_string(bitmap.height) + " pixels takes " + std::to_string(length) +
                     " bytes, more than the 65535 a thumbnail holds; none made");
        return PARI::CParameterPtr();
    }
    void* bytes = std::malloc(static_cast<size_t>(length));
    std::memcpy(bytes, stream.get(), static_cast<size_t>(length));
    auto* array = new BTI::CByteArray();
    array->attach(bytes, static_cast<uint16_t>(length));
    return PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_THUMBNAIL, new PARI::CVariant(array)));
}

// Calls visit(layer) for every stop layer of the element, in order.
template <class TVisit> void forEachStopLayer(UEPI::IDesign* element, TVisit&& visit)
{
    if (element == nullptr)
        return;
    UEPI::CIteratorAccess<UEPI::IStopLayerIterator> layers = element->createStopLayerIterator();
    if (layers.get() == nullptr)
        return;
    while (UEPI::IStopLayer* layer = layers->next())
        visit(layer);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The drawer, the kept drawings and the shading pause

void CUICEbyCombinedDesign::CDrawer::drawMissing(PegThing* widget)
{
    if (widget == nullptr)
        return;
    UEPI::CRect rect;
    owner().getDesignRect(rect, owner().getSelectedDesign());
    const PegRect& area = widget->mReal;
    CHoopViewTransform transform;
    transform.fitRect(rect.left, rect.top, rect.right, rect.bottom, area.left, area.top, area.right,
                      area.bottom, true);
    owner().draw(widget, transform, false, false, true);
}

CUICEbyCombinedDesign::CCachedDrawing::~CCachedDrawing()
{
    CDrawingBitmapPool::getInstance().release(m_bitmap);
}

PegOwnedBitmap* CUICEbyCombinedDesign::CCachedDrawing::capture(PegThing* widget,
                                                               CHoopViewTransform& transform)
{
    CDrawingBitmapPool& pool = CDrawingBitmapPool::getInstance();
    pool.release(std::exchange(m_bitmap, nullptr));
    m_bitmap = pool.acquire(widget);
    m_transform = transform;
    transform.setScreenCentreX(transform.getScreenCentreX() - widget->mReal.left);
    transform.setScreenCentreY(transform.getScreenCentreY() - widget->mReal.top);
    return m_bitmap;
}

void CUICEbyCombinedDesign::CCachedDrawing::drawTo(PegThing* widget)
{
    if (widget != nullptr && m_bitmap != nullptr)
        widget->drawBitmap(PegPoint{static_cast<int16_t>(widget->mReal.left),
                                    static_cast<int16_t>(widget->mReal.top)},
                           m_bitmap->bitmap);
}

bool CUICEbyCombinedDesign::CCachedDrawing::isValidFor(PegThing* widget,
                                                       const CHoopViewTransform& transform) const
{
    return widget != nullptr && m_bitmap != nullptr &&
           m_bitmap->bitmap.width == widget->mReal.width() &&
           m_bitmap->bitmap.height == widget->mReal.height() && m_transform == transform;
}

void CUICEbyCombinedDesign::CArtisticViewRedrawTimer::restart()
{
    stopTimer();
    // Without a timer slot the shading is not paused at all rather than left off.
    if (!startOneShotTimer(kDelayMs))
        onTimeout();
}

void CUICEbyCombinedDesign::CArtisticViewRedrawTimer::onTimeout()
{
    owner().setArtisticView(true);
}

void CUICEbyCombinedDesign::CArtisticViewRedrawTimer::receive(const MSGI::CMsgTimer&)
{
    onTimeout();
}

void CUICEbyCombinedDesign::pauseArtisticView()
{
    setArtisticView(false);
    if (m_redrawTimer)
        m_redrawTimer->restart();
}

UIF::IUIFBitmapProvider* CUICEbyCombinedDesign::getBitmapProvider()
{
    return m_drawer.get();
}

void CUICEbyCombinedDesign::dropCachedDrawings()
{
    m_cachedDrawings.clear();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CUICEbyCombinedDesign::draw(PegThing* widget, const CHoopViewTransform& transform,
                                 bool useCache, bool plain, bool artisticFinish)
{
    TCSI_ASSERT(widget != nullptr);
    if (useCache)
        for (const std::unique_ptr<CCachedDrawing>& cached : m_cachedDrawings)
            if (cached->isValidFor(widget, transform))
            {
                cached->drawTo(widget);
                return;
            }

    CHoopViewTransform view = transform;
    PegOwnedBitmap* target = nullptr;
    CCachedDrawing* drawing = nullptr;
    PegScreen* screen = PegThing::screen();
    if (useCache)
    {
        // A panned or zoomed view makes a new transform at every move: the oldest drawing goes.
        if (m_cachedDrawings.size() >= kMaxCachedDrawings)
            m_cachedDrawings.erase(m_cachedDrawings.begin());
        m_cachedDrawings.push_back(std::make_unique<CCachedDrawing>());
        drawing = m_cachedDrawings.back().get();
        target = drawing->capture(widget, view);
        if (target == nullptr || screen == nullptr || !screen->beginDraw(widget, target))
        {
            // No bitmap to draw into: drawn straight onto the screen, nothing kept.
            m_cachedDrawings.pop_back();
            drawing = nullptr;
            target = nullptr;
            view = transform;
        }
    }

    // Blocks left out of the first pass and drawn on top of it.
    UEPI::IStopLayer* currentBlock = nullptr;
    UEPI::IDesign* selected = nullptr;
    const bool selection = !m_stopLayerMode && m_selectedDesign >= 0 && getDesignCount() != 1;
    int designIndex = 0;
    int layerIndex = 0;
    UEPI::CIteratorAccess<UEPI::IDesignIterator> designs =
        m_combinedDesign != nullptr ? m_combinedDesign->createDesignIterator()
                                    : UEPI::CIteratorAccess<UEPI::IDesignIterator>();
    for (UEPI::IDesign* design = designs.get() != nullptr ? designs->next() : nullptr;
         design != nullptr; design = designs->next(), ++designIndex)
    {
        if (selection && designIndex == m_selectedDesign)
            selected = design;
        forEachStopLayer(design, [&](UEPI::IStopLayer* layer) {
            const int index = layerIndex++;
            if (m_stopLayerMode && index == m_currentStopLayer)
                currentBlock = layer;
            else if (m_stopLayerMode || selection)
            {
                if (design != selected)
                    drawStopLayer(widget, view, layer, false, target);
            }
            else
                drawStopLayer(widget, view, layer, !plain, target);
        });
    }
    if (currentBlock != nullptr)
        drawStopLayer(widget, view, currentBlock, !plain, target);
    forEachStopLayer(selected, [&](UEPI::IStopLayer* layer) {
        drawStopLayer(widget, view, layer, !plain, target);
    });

    if (drawing == nullptr)
        return;
    screen->endDraw(widget, target);
    if (m_artisticView && artisticFinish)
    {
        UIF::CUIFBitmapDrawer finish(&target->bitmap);
        UIF::CUIFColor grey(120, 120, 120);
        if (showsShading(view))
            finish.outline(grey.getRGB565());
        grey.adjustBrightness(70);
        finish.outline(grey.getRGB565());
        finish.smooth();
    }
    drawing->drawTo(widget);
}

void CUICEbyCombinedDesign::drawStopLayer(PegThing* widget, const CHoopViewTransform& transform,
                                          UEPI::IStopLayer* layer, bool coloured,
                                          PegOwnedBitmap* target)
{
    if (widget == nullptr || layer == nullptr)
        return;
    const bool shaded = m_artisticView && coloured && showsShading(transform);
    UIF::CUIFColor base = inactiveGrey();
    if (coloured)
    {
        UEPI::IThreadData* thread = layer->getThreadData();
        if (thread->getColor3() + thread->getColor2() + thread->getColor1() > kLightestThread)
            base = UIF::CUIFColor(221, 221, 255);
        else
            getStopLayerColor(base, layer);
    }
    const uint16_t colour = base.getRGB565();
    const uint16_t shadow = adjusted(base, shaded ? -45 : -30).getRGB565();
    const uint16_t highlight = adjusted(base, shaded ? 25 : 10).getRGB565();
    const bool dots = target == nullptr && mapX(transform, 5) - mapX(transform, 1) >= 5;
    const PegRect clip = target != nullptr
                             ? PegRect(0, 0, target->bitmap.width - 1, target->bitmap.height - 1)
                             : widget->mReal;
    PegScreen* screen = PegThing::screen();
    auto line = [&](SPixel from, SPixel to) {
        if (target != nullptr)
            lineInto(*target, from, to, colour);
        else if (screen != nullptr)
            screen->line(widget, from.x, from.y, to.x, to.y, PegColor(colour, 0, 0), 1);
    };

    bool havePrevious = false;
    bool previousCut = false;
    SPixel q{0, 0};
    UEPI::CIteratorAccess<UEPI::IStitchIterator> nodes = layer->createStitchIterator();
    while (UEPI::IStitchCoord* node = nodes.get() != nullptr ? nodes->next() : nullptr)
    {
        const bool stitch = node->isStitch();
        const SPixel p = mapped(*node, transform);
        if (dots && stitch && contains(clip, p))
        {
            drawCircle(widget, p.x, p.y, 2, base, 1);
            if (coloured && node->isThreadCut() && screen != nullptr)
                screen->circle(widget,
                               PegPoint{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)}, 4,
                               PegColor(kThreadCutFrame, kThreadCutFill, PegColor::Fill), 1);
        }
        if (!havePrevious)
        {
            if (stitch)
            {
                q = p;
                havePrevious = true;
            }
        }
        else if (std::abs(q.x - p.x) > 1 || std::abs(q.y - p.y) > 1)
        {
            if ((contains(clip, q) || contains(clip, p)) && stitch && !previousCut)
            {
                line(q, p);
                if (target != nullptr && shaded)
                {
                    const SPixel o = std::abs(p.y - q.y) < 3 ? SPixel{0, 1} : SPixel{1, 0};
                    line({q.x + o.x, q.y + o.y}, {p.x + o.x, p.y + o.y});
                    setPixel(*target, q.x, q.y, shadow);
                    setPixel(*target, q.x + o.x, q.y + o.y, shadow);
                    const int sx = 2 * sign(p.x - q.x);
                    const int sy = 2 * sign(p.y - q.y);
                    setPixel(*target, q.x + sx, q.y + sy, highlight);
                    setPixel(*target, q.x + sx + o.x, q.y + sy + o.y, highlight);
                }
            }
            if (stitch)
                q = p;
        }
        if (stitch)
            previousCut = node->isThreadCut();
    }

    if (target != nullptr && shaded)
    {
        UIF::CUIFBitmapDrawer shading(&target->bitmap);
        shading.shadeBackward(colour, highlight, adjusted(base, -50).getRGB565());
        shading.shadeForward(colour, highlight, highlight);
    }
}

void CUICEbyCombinedDesign::drawCircle(PegThing* widget, int x, int y, int radius,
                                       const UIF::CUIFColor& colour, int width)
{
    PegScreen* screen = PegThing::screen();
    if (widget == nullptr || screen == nullptr)
        return;
    const uint16_t value = colour.getRGB565();
    screen->circle(widget, PegPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)}, radius,
                   PegColor(value, value, PegColor::Fill), width);
}

// ---------------------------------------------------------------------------------------------
// Thumbnails

PARI::CParameterPtr& CUICEbyCombinedDesign::createThumbnail(PARI::CParameterPtr& out, int width,
                                                            int height, UEPI::IDesign* design,
                                                            bool asBmp)
{
    out = PARI::CParameterPtr();
    PegScreen* screen = PegThing::screen();
    if (width == 0 || height == 0)
    {
        const bool wide = screen != nullptr && screen->width() > kSmallScreenWidth;
        width = height = wide ? kLargeScreenThumbnailSide : kThumbnailSide;
    }
    std::unique_ptr<PegOwnedBitmap> bitmap =
        screen != nullptr ? screen->createBitmap(width, height) : nullptr;
    if (!bitmap)
    {
        traceWarning("No bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels for a thumbnail; none made");
        return out;
    }
    UEPI::CRect rect;
    getDesignRect(rect, design);
    CHoopViewTransform transform;
    transform.fitRect(rect.left, rect.top, rect.right, rect.bottom, 1, 1, width - 2, height - 2,
                      true);

    UIF::CUIFPanel panel(0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                         uint16_t{0}, uint16_t{0});
    if (screen->beginDraw(&panel, bitmap.get()))
    {
        panel.drawRectangle(panel.mReal,
                            PegColor(kThumbnailGround, kThumbnailGround, PegColor::Fill), 0);
        forEachStopLayer(design != nullptr ? design : m_combinedDesign,
                         [&](UEPI::IStopLayer* layer) {
                             drawStopLayer(&panel, transform, layer, true, bitmap.get());
                         });
        screen->endDraw(&panel, bitmap.get());
    }
    if (m_artisticView)
    {
        UIF::CUIFBitmapDrawer finish(&bitmap->bitmap);
        finish.outline(UIF::CUIFColor(98, 98, 98).getRGB565());
        finish.smooth();
    }
    out = thumbnailParameter(bitmap->bitmap, asBmp);
    return out;
}

PARI::CParameterPtr& CUICEbyCombinedDesign::createFileThumbnail(
    PARI::CParameterPtr& out, const RcHandle<SDDI::CDeviceCatalogReader>& reader,
    const RcHandle<PCC::CCatalogEntry>& entry, int width, int height, bool asBmp)
{
    out = PARI::CParameterPtr();
    UEPI::IUepMGR* manager = UEPI::IUepMGR::getInstance();
    if (manager == nullptr)
        return out;
    std::unique_ptr<UEPI::ICombinedDesign> separate(manager->createCombinedDesign());
    // A file that gives no design has no picture (not an empty one).
    if (separate && separate->loadAndAddDesign(reader, entry, 0) != nullptr)
        createThumbnail(out, width, height, separate.get(), asBmp);
    return out;
}

} // namespace UICEby
