// Endless embroidery: the settings, the fill area and fit scale, filling the hoop with clones,
// the markers, the reference link point and the fill preview. Window thread.
#include "ui_embroidery/UICEby/CUICEbyEndlessEby.h"

#include "embroidery/UEPI/CSimpleStitchIterator.h"
#include "embroidery/UEPI/ICombinedDesign.h"
#include "embroidery/UEPI/IDesign.h"
#include "embroidery/UEPI/IStitchCoord.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IStopLayerIterator.h"
#include "embroidery/UEPI/IThreadData.h"
#include "platform/peg/PegColor.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegThing.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/CHoopViewTransform.h"
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace UICEby
{

namespace
{

// Outline modes of the hoop model over a white hoop area: in its colour, red.
constexpr int kOutlineOverArea = 3;
// Chosen by drawFillPreview when the stack leaves no room or its top left corner lies outside the
// hoop.
constexpr int kRedOutlineOverArea = 4;
// Float results the preview turns into pixels and hoop units stay within this.
constexpr double kCoordinateLimit = 1.0e9;

// Truncated toward zero, clamped so that no value the user's settings give overflows.
int truncated(double value)
{
    // NaN has to be caught first: std::clamp would pass it through, and converting NaN to int is
    // undefined.
    if (std::isnan(value))
        return 0;
    // The limit of 1.0e9 fits a 32-bit int, so infinities and huge quotients convert too. 2.9
    // gives 2 and -2.9 gives -2.
    return static_cast<int>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

// Narrows to 16 bits; referencePoint and linkPoint pass their results through here.
int16_t coordinate(int value)
{
    return static_cast<int16_t>(value);
}

} // namespace

// ---- the nested classes

CUICEbyEndlessEby::CValue::CValue(int value, int defaultValue, int minimum, int maximum)
    : m_value(value), m_default(defaultValue), m_maximum(maximum), m_minimum(minimum)
{
}

// Fractions are dropped before the comparison, so setting 3.7 on a value of 3 changes nothing and
// notifies nobody.
void CUICEbyEndlessEby::CValue::setValue(float value)
{
    const int v = truncated(value);
    if (v == m_value)
        return;
    // Stored before notifying, so an observer that reads the model back sees the new value.
    m_value = v;
    notifyObservers();
}

// Notifies even when the default stays the same, unlike setValue.
void CUICEbyEndlessEby::CValue::setDefaultValue(float value)
{
    m_default = truncated(value);
    notifyObservers();
}

void CUICEbyEndlessEby::CValue::setMaximum(float value)
{
    m_maximum = truncated(value);
    notifyObservers();
}

void CUICEbyEndlessEby::CValue::setMinimum(float value)
{
    m_minimum = truncated(value);
    notifyObservers();
}

CUICEbyEndlessEby::CModelFillHoop::CDrawer::CDrawer(CUICEbyEndlessEby* endless) : m_endless(endless)
{
    TCSI_ASSERT(endless != nullptr);
}

void CUICEbyEndlessEby::CModelFillHoop::CDrawer::drawMissing(PegThing* widget)
{
    m_endless->drawFillPreview(widget);
}

CUICEbyEndlessEby::CModelFillHoop::CModelFillHoop(CUICEbyEndlessEby* endless) : m_endless(endless)
{
    TCSI_ASSERT(endless != nullptr);
}

UIF::IUIFBitmapProvider* CUICEbyEndlessEby::CModelFillHoop::getBitmapProvider()
{
    // Made on the first request and kept, so later requests return the same provider.
    if (!m_drawer)
        m_drawer = new CDrawer(m_endless);
    return m_drawer.get();
}

CUICEbyEndlessEby::CActionInitFillHoop::CActionInitFillHoop(CUICEbyEndlessEby* endless)
    : m_endless(endless)
{
    TCSI_ASSERT(endless != nullptr);
}

void CUICEbyEndlessEby::CActionInitFillHoop::doExecute(int)
{
    m_endless->initFillHoop();
}

CUICEbyEndlessEby::CActionApplyFillHoop::CActionApplyFillHoop(CUICEbyEndlessEby* endless)
    : m_endless(endless)
{
    TCSI_ASSERT(endless != nullptr);
}

void CUICEbyEndlessEby::CActionApplyFillHoop::doExecute(int)
{
    m_endless->applyFillHoop();
}

CUICEbyEndlessEby::CActionSelectReferenceLinkPoint::CActionSelectReferenceLinkPoint(
    CUICEbyEndlessEby* endless, int position)
    : m_endless(endless), m_position(position)
{
    TCSI_ASSERT(endless != nullptr);
}

void CUICEbyEndlessEby::CActionSelectReferenceLinkPoint::doExecute(int)
{
    m_endless->selectReferenceLinkPoint(m_position);
}

// ---- lifecycle

CUICEbyEndlessEby::CUICEbyEndlessEby(CUICEbyCombinedDesign* design, CUICEbyModelHoop* hoop)
    : m_design(design), m_hoop(hoop)
{
    // Both objects are used without further null checks in every later method.
    TCSI_ASSERT(design != nullptr && hoop != nullptr);
    // The references keep the design and the hoop alive until the destructor has removed the
    // callbacks registered here.
    m_design->addRef();
    m_design->addDesignCB(this);
    m_hoop->addRef();
    // A change of hoop runs setCount, which uses m_count unchecked, so createThings has to come
    // before the first such change.
    m_hoop->addHoopCB(this);
}

CUICEbyEndlessEby::~CUICEbyEndlessEby()
{
    // Each callback is removed before the matching reference is released, since that release may
    // be the last one.
    m_design->removeDesignCB(this);
    m_design->release();
    m_hoop->removeHoopCB(this);
    m_hoop->release();
    std::vector<CValue*> models{m_count, m_gap, m_fit};
    models.insert(models.end(), m_markers.begin(), m_markers.end());
    models.insert(models.end(), m_referenceLinkPoints.begin(), m_referenceLinkPoints.end());
    for (CValue* model : models)
    {
        // The entries are null when createThings never ran.
        if (model == nullptr)
            continue;
        // Others may still hold the model after this release, so it must no longer point at this
        // object.
        model->removeObserver(this);
        model->release();
    }
    if (m_fillHoop != nullptr)
        m_fillHoop->release();
}

bool CUICEbyEndlessEby::createThings()
{
    // Each model gets one reference, given back in the destructor, and this object as observer, so
    // a change of any setting reaches modelChanged and refreshes the preview.
    auto make = [this](int value, int defaultValue, int minimum, int maximum) {
        auto* model = new CValue(value, defaultValue, minimum, maximum);
        model->addRef();
        model->addObserver(this);
        return model;
    };
    // The count starts at 1 within 1 to 80, the gap may be negative so that copies overlap, and
    // the fit model is an on/off flag.
    m_count = make(1, 1, 1, 80);
    m_gap = make(0, 0, -3000, 3000);
    m_fit = make(0, 0, 0, 1);
    for (int position = 0; position < kPositionCount; ++position)
    {
        m_markers[static_cast<size_t>(position)] = make(0, 0, 0, 1);
        m_referenceLinkPoints[static_cast<size_t>(position)] = make(0, 0, 0, 1);
    }
    // Positions 5 and 7, near the two ends of the bottom edge, start switched on. Going through
    // setValue leaves their default at 0.
    m_markers[5]->setValue(1.0f);
    m_markers[7]->setValue(1.0f);
    return UICI::IUIThing::createThings();
}

CUICEbyEndlessEby::CValue* CUICEbyEndlessEby::getModelReferenceLinkPoint(int position) const
{
    // Position 0 is valid and stands for no link point; selectReferenceLinkPoint resets the border
    // points for it.
    TCSI_ASSERT(position >= 0 && position < kPositionCount);
    return m_referenceLinkPoints.at(static_cast<size_t>(position));
}

CUICEbyEndlessEby::CValue* CUICEbyEndlessEby::getModelMarker(int position) const
{
    TCSI_ASSERT(position >= 0 && position < kPositionCount);
    return m_markers.at(static_cast<size_t>(position));
}

CUICEbyEndlessEby::CModelFillHoop* CUICEbyEndlessEby::getModelFillHoop()
{
    // Created on demand with one reference held here. Until the first call notifyFillHoop has
    // nothing to notify.
    if (m_fillHoop == nullptr)
    {
        m_fillHoop = new CModelFillHoop(this);
        m_fillHoop->addRef();
    }
    return m_fillHoop;
}

void CUICEbyEndlessEby::notifyFillHoop()
{
    if (m_fillHoop != nullptr)
        m_fillHoop->notifyObservers();
}

void CUICEbyEndlessEby::onDesignChanged(bool)
{
    // The geometry flag is ignored: any change to the designs refreshes the preview.
    notifyFillHoop();
}

void CUICEbyEndlessEby::modelChanged(UIF::CUIFModel*)
{
    notifyFillHoop();
}

void CUICEbyEndlessEby::onSelectedHoopChanged()
{
    // Replaces the count the user had set, and its default, with what fits the new hoop.
    setCount(fittingCount());
    m_design->selectDesign(-1);
    notifyFillHoop();
}

// ---- geometry

CUICEbyEndlessEby::SFillArea CUICEbyEndlessEby::getFillArea()
{
    // Works in hoop units with y growing upwards, so top is larger than bottom. The area lies
    // symmetrically about the hoop's centre.
    int w = 0, h = 0;
    m_hoop->getHoopSize(w, h);
    UEPI::CRect designs;
    m_design->getDesignRect(designs, nullptr);
    // The first margin is a tenth of the height for hoops up to 500 high, else 250: a height of
    // 400 starts at 40, a height of 3600 at 250.
    const int first = h <= 500 ? h / 10 : 250;
    int margin = first;
    // Left edge of the designs when centred. The loop lowers their top left corner in steps of 10
    // until it lies in the hoop, which matters for hoops with rounded corners.
    const int x0 = (w + 1) / 2 - designs.width() / 2;
    bool inside = false;
    for (; margin <= h; margin += 10)
    {
        if (m_hoop->isInHoop(x0, h - margin))
        {
            inside = true;
            break;
        }
    }
    // No tested height was inside, so the starting margin is used instead of one that has run past
    // the hoop's height.
    if (!inside)
        margin = first;
    SFillArea area;
    area.top = h - margin;
    area.bottom = margin;
    // Out from the centre as far as the hoop reaches; bounded for an inside test that never
    // ends.
    int x = w / 2;
    // Tests the next step before taking it, so x stops at the last position found inside. With w
    // 1000 and the hoop reaching to 37, x goes from 500 to 40 and the right edge becomes 960.
    while (x > -w && m_hoop->isInHoop(x - 10, area.top))
        x -= 10;
    area.left = x;
    area.right = w - x;
    return area;
}

float CUICEbyEndlessEby::getFitScale()
{
    // Solves n * height * s + (n - 1) * gap = area height for s; the gap itself is not scaled.
    // With an area 3000 high, 4 copies 500 high and a gap of 100, s is 2700 / 2000 = 1.35.
    const SFillArea area = getFillArea();
    UEPI::CRect designs;
    m_design->getDesignRect(designs, nullptr);
    const int n = m_count->get();
    const int g = m_gap->get();
    const float height = static_cast<float>(area.top - area.bottom);
    float s = (height - static_cast<float>(g) * static_cast<float>(n - 1)) /
              (static_cast<float>(n) * static_cast<float>(designs.height()));
    // The width limits the scale too: designs 1000 wide at 1.35 need 1350, so an available width
    // of 1200 lowers s to 1.2.
    const float width = static_cast<float>(area.right - area.left + 1);
    if (static_cast<float>(designs.width()) * s > width)
        s = width / static_cast<float>(designs.width());
    // May be zero, negative or not finite, when the gaps use up the height or the designs have
    // none. usedScale filters these cases.
    return s;
}

float CUICEbyEndlessEby::usedScale(bool& noRoom)
{
    // Set on every path, so callers need not rely on its earlier value.
    noRoom = false;
    if (m_fit->get() != 1)
        return 1.0f;
    // Ten copies with a gap of 400 in an area 3000 high leave 3000 - 3600 = -600, hence a negative
    // scale. Writing the test as a negated comparison catches NaN as well.
    const float s = getFitScale();
    // A stack that leaves no room keeps the designs' size and shows as out of the hoop.
    if (!(s > 0.0f) || !std::isfinite(s))
    {
        noRoom = true;
        return 1.0f;
    }
    return s;
}

int CUICEbyEndlessEby::fittingCount()
{
    UEPI::CRect designs;
    m_design->getDesignRect(designs, nullptr);
    // Answered before the division by the designs' height below.
    if (designs.isEmpty())
        return 1;
    const SFillArea area = getFillArea();
    // The gap is not considered: an area 3000 high holds 3 designs of 800. At least one copy is
    // reported even when the design is taller than the area.
    return std::max(1, (area.top - area.bottom) / designs.height());
}

void CUICEbyEndlessEby::setCount(int count)
{
    // The default follows the value, so the count's default is always the last computed fit, not
    // the initial 1.
    m_count->setValue(static_cast<float>(count));
    m_count->setDefaultValue(static_cast<float>(count));
}

void CUICEbyEndlessEby::referencePoint(int position, const UEPI::CRect& r, int& x, int& y)
{
    // Gives the border's start point, the counterpart of linkPoint's end point on the opposite
    // edge: 1 to 3 lie on the bottom here and on the top there, 4 and 8 swap sides, 5 to 7 lie on
    // the top here. With a rectangle from (0, 0) to (1000, 800), position 6 starts at (500, 800)
    // and ends at (500, 0).
    const int centre = (r.left + r.right) / 2;
    const int middle = (r.top + r.bottom) / 2;
    const int points[kPositionCount][2] = {
        {0, 0},           {r.left + 50, r.bottom}, {centre, r.bottom}, {r.right - 50, r.bottom},
        {r.left, middle}, {r.right - 50, r.top},   {centre, r.top},    {r.left + 50, r.top},
        {r.right, middle}};
    // A position outside the table falls back to entry 0, the point (0, 0).
    const int index = position >= 0 && position < kPositionCount ? position : 0;
    x = coordinate(points[index][0]);
    y = coordinate(points[index][1]);
}

void CUICEbyEndlessEby::linkPoint(int position, const UEPI::CRect& r, int c, int& x, int& y)
{
    // A positive c moves the points of the top and bottom edges outwards, a negative one inwards;
    // the side points 4 and 8 ignore it. With top 800, bottom 0 and c 60, position 2 lies at y 860
    // and position 6 at y -60.
    const int centre = (r.left + r.right) / 2;
    const int middle = (r.top + r.bottom) / 2;
    const int points[kPositionCount][2] = {{0, 0},
                                           {r.left + 50, r.top + c},
                                           {centre, r.top + c},
                                           {r.right - 50, r.top + c},
                                           {r.right, middle},
                                           {r.right - 50, r.bottom - c},
                                           {centre, r.bottom - c},
                                           {r.left + 50, r.bottom - c},
                                           {r.left, middle}};
    const int index = position >= 0 && position < kPositionCount ? position : 0;
    x = coordinate(points[index][0]);
    y = coordinate(points[index][1]);
}

int CUICEbyEndlessEby::markerGap() const
{
    const int g = m_gap->get();
    const bool above = isMarkerSet(1) || isMarkerSet(2) || isMarkerSet(3);
    const bool below = isMarkerSet(5) || isMarkerSet(6) || isMarkerSet(7);
    // With markers on both the top and the bottom edge, each side takes half of a positive gap, so
    // 100 puts each 50 out. Zero and negative gaps pass unchanged, and the side markers 4 and 8
    // play no part.
    return g > 0 && above && below ? g / 2 : g;
}

UEPI::CIteratorAccess<UEPI::IStitchIterator>
CUICEbyEndlessEby::createMarkerStitches(int position, const UEPI::CRect& rect)
{
    auto* stitches = new UEPI::CSimpleStitchIterator();
    UEPI::CIteratorAccess<UEPI::IStitchIterator> access(stitches);
    int x = 0, y = 0;
    // The arrow's tip sits on the link point; everything below is relative to it. Position 0 has
    // no arrow and returns an iterator without stitches.
    linkPoint(position, rect, markerGap(), x, y);
    // The shaft's end (sx, sy) from the tip, and the two head lines' ends.
    int sx = 0, sy = 0, h1x = 0, h1y = 0, h2x = 0, h2y = 0;
    if (position >= 1 && position <= 3)
        sx = 0, sy = -70, h1x = -50, h1y = -50, h2x = 50, h2y = -50;
    else if (position == 4)
        sx = -70, sy = 0, h1x = -50, h1y = 50, h2x = -50, h2y = -50;
    else if (position >= 5 && position <= 7)
        sx = 0, sy = 70, h1x = -50, h1y = 50, h2x = 50, h2y = 50;
    else if (position == 8)
        sx = 70, sy = 0, h1x = 50, h1y = 50, h2x = 50, h2y = -50;
    else
        return access;
    auto add = [&](int dx, int dy) {
        stitches->add(static_cast<float>(x + dx), static_cast<float>(y + dy), 0);
    };
    // The arrow is one continuous line of ten stitches, so it passes the tip again between the
    // head lines and ends where it began, with repeated stitches at the shaft's end. For position
    // 6 with its tip at (500, -60) the shaft ends at (500, 10) and the head lines at (450, -10)
    // and (550, -10).
    for (int i = 0; i < 3; ++i)
        add(sx, sy);
    add(0, 0);
    add(h1x, h1y);
    add(0, 0);
    add(h2x, h2y);
    add(0, 0);
    add(sx, sy);
    add(sx, sy);
    return access;
}

// ---- operations

void CUICEbyEndlessEby::initFillHoop()
{
    // Markers must go before the count is computed, since they would enlarge the rectangle of the
    // designs that fittingCount measures.
    m_design->removeDesignsNamed(kMarkerDesignName);
    m_design->removeDesignsNamed(kMarkerThreadName);
    m_gap->setValue(0.0f);
    m_fit->setValue(0.0f);
    setCount(fittingCount());
    m_design->selectDesign(-1);
}

void CUICEbyEndlessEby::applyFillHoop()
{
    m_design->selectDesign(-1);
    bool noRoom = false;
    // The no-room result is not used here: the scale is then 1 and the designs keep their size.
    const float s = usedScale(noRoom);
    if (s != 1.0f)
    {
        // eSetScale takes an absolute scale, so the factor is multiplied onto the record's present
        // one: 100 with a factor of 1.35 becomes 135.
        if (CUICEbyCombinedDesign::CTransformationRecord* record =
                m_design->findTransformationRecord(m_design->getSelectedDesign()))
            m_design->applyTransformation(CUICEbyCombinedDesign::eSetScale, record->getScale() * s,
                                          0.0f);
    }
    UEPI::CRect designs;
    // Measured after scaling, so the heights and positions below are those of the final size.
    m_design->getDesignRect(designs, nullptr);
    int w = 0, h = 0;
    m_hoop->getHoopSize(w, h);
    // Read before any clone is made, so the inner loop stays bounded by the number of originals.
    const int n = m_design->getDesignCount();
    const int k = m_count->get();
    const int g = m_gap->get();
    const int height = designs.height();
    // Centres the whole stack vertically. In a hoop 3600 high, 3 copies of 1000 with a gap of 100
    // leave 400, so the top copy starts at 3400 and the stack ends at 200.
    const int top = h - (h - k * height - (k - 1) * g) / 2;
    const int left = (w - designs.width()) / 2;
    m_design->applyTransformation(CUICEbyCombinedDesign::eMove,
                                  static_cast<float>(left - designs.left),
                                  static_cast<float>(top - designs.top));
    auto reset = [](CUICEbyCombinedDesign::CTransformationRecord* record) {
        if (record == nullptr)
            return;
        record->setOffsetX(0);
        record->setOffsetY(0);
        record->setScaleX(100.0f);
        record->setScale(100.0f);
        record->setScaleY(100.0f);
    };
    reset(m_design->findTransformationRecord(m_design->getCombinedDesign()));
    // The moved originals are the top copy, so cloning starts at 1 and goes downwards. With the
    // numbers above the offsets are 1100 and 2200.
    for (int i = 1; i < k; ++i)
    {
        const int offset = i * (height + g);
        for (int j = 0; j < n; ++j)
        {
            m_design->selectDesign(j);
            UEPI::IDesign* original = m_design->getSelectedDesign();
            UEPI::CRect own;
            m_design->getDesignRect(own, original);
            UEPI::IDesign* copy = m_design->duplicateDesign(original);
            if (copy == nullptr)
                continue;
            copy->setName(kClonedDesignName);
            UEPI::CRect selected;
            // Reads the selection after duplicating, so the step below relies on duplicateDesign
            // leaving the copy selected.
            m_design->getDesignRect(selected, m_design->getSelectedDesign());
            CUICEbyCombinedDesign::CTransformationRecord* record =
                m_design->findTransformationRecord(copy);
            if (record == nullptr)
                continue;
            // Moves by the difference between the wanted and the actual place, so it does not
            // matter where the duplicate was put. Each clone keeps its original's position within
            // the group, lowered by the offset.
            record->applyStep(CUICEbyCombinedDesign::eMove,
                              static_cast<float>(own.left - selected.left),
                              static_cast<float>(own.top - offset - selected.top));
            reset(record);
        }
    }
}

void CUICEbyEndlessEby::createMarkers()
{
    UEPI::CRect designs;
    // Measured once before the loop; markers added on the way would otherwise enlarge the
    // rectangle and push later markers outwards.
    m_design->getDesignRect(designs, nullptr);
    int last = 0;
    for (int position = 0; position < kPositionCount; ++position)
    {
        if (!isMarkerSet(position))
            continue;
        UEPI::IDesign* marker =
            m_design->addDesignFromIterator(createMarkerStitches(position, designs), 0);
        // A marker that could not be made is skipped and does not count as the last position.
        if (marker == nullptr)
            continue;
        marker->setName(kMarkerDesignName);
        UEPI::CIteratorAccess<UEPI::IStopLayerIterator> layers = marker->createStopLayerIterator();
        if (UEPI::IStopLayer* layer = layers.get() != nullptr ? layers->next() : nullptr)
        {
            UEPI::IThreadData* thread = layer->getThreadData();
            thread->setColor3(255);
            thread->setColor2(0);
            thread->setColor1(0);
            thread->setName(kMarkerThreadName);
            thread->setNumber("1");
        }
        // Ends as the highest position that got a marker, 7 with the initial settings, or 0 when
        // there is none, which makes the call at the end reset the border points.
        last = position;
    }
    m_design->selectDesign(0);
    m_design->selectDesign(-1);
    selectReferenceLinkPoint(last);
}

void CUICEbyEndlessEby::selectReferenceLinkPoint(int position)
{
    UEPI::CRect designs;
    m_design->getDesignsRectWithoutBasting(designs);
    if (position == 0)
    {
        // Without a link point the border points are reset first, then the start point keeps its x
        // and is raised or lowered to the designs' top.
        m_design->resetBorderRefPoints();
        int x = 0, y = 0;
        m_design->getBorderRefStartPoint(x, y);
        m_design->setBorderRefStartPoint(x, designs.top, false);
    }
    else
    {
        const int g = m_gap->get();
        int x = 0, y = 0;
        // Only a negative gap shifts the end point, so the next repeat overlaps: with a gap of
        // -40, position 6 ends 40 above the bottom edge. With a positive gap the point stays on
        // the edge.
        linkPoint(position, designs, g < 0 ? g : 0, x, y);
        m_design->setBorderRefEndPoint(x, y, false);
        referencePoint(position, designs, x, y);
        m_design->setBorderRefStartPoint(x, y, false);
    }
    // The models act as radio buttons: all are cleared before the chosen one is set, so at most
    // one is on at any time.
    for (CValue* model : m_referenceLinkPoints)
        model->setValue(0.0f);
    getModelReferenceLinkPoint(position)->setValue(1.0f);
}

// ---- the preview

void CUICEbyEndlessEby::drawFillPreview(PegThing* widget)
{
    TCSI_ASSERT(widget != nullptr);
    PegScreen* screen = PegThing::screen();
    TCSI_ASSERT(screen != nullptr);
    int w = 0, h = 0;
    m_hoop->getHoopSize(w, h);
    const PegRect& area = widget->mReal;
    CHoopViewTransform view;
    // Fits the hoop, less 5 units on each side, into the widget. This unscaled view also serves
    // the outline and the markers.
    view.fitRect(5, h - 5, w - 5, 5, area.left, area.top, area.right, area.bottom, true);

    UEPI::CRect designs;
    m_design->getDesignRect(designs, nullptr);
    bool noRoom = false;
    const double s = usedScale(noRoom);
    const int k = m_count->get();
    const int g = m_gap->get();
    const double designHeight = designs.height();
    // The copies are placed in unscaled units and shrunk or enlarged by the view, so the gap is
    // divided by s to come out at its true size. With h 3600, 3 copies of 1000, a gap of 100 and s
    // 0.5 the stack counts as 3400 high and top is 3500.
    const double top = h - ((h - k * designHeight) - g * (k - 1) / s) / 2.0;
    const int x = truncated((w - designs.width()) / 2.0);
    bool outOfHoop = noRoom;
    // Without fitting, the top left corner of the stack is tested. With fitting, the outline turns
    // red only for lack of room.
    if (m_fit->get() == 0 && !m_hoop->isInHoop(x, truncated(top)))
        outOfHoop = true;
    m_hoop->drawOutline(widget, view, outOfHoop ? kRedOutlineOverArea : kOutlineOverArea);

    for (int i = 0; i < k; ++i)
    {
        const int y = truncated(top - i * (designHeight + g / s));
        CHoopViewTransform copy = view;
        if (s != 1.0)
        {
            // Multiplies the view's ratio by s over a numerator of 10000: a ratio of 10/100 with s
            // 0.5 gives 10000/200000. The lower bound of 1 keeps the denominator from becoming
            // zero. The x ratio serves both axes.
            const int denominator = std::max(
                1, truncated(10000.0 * view.getDenominatorX() / (view.getNumeratorX() * s)));
            copy.setNumeratorX(10000);
            copy.setNumeratorY(10000);
            copy.setDenominatorX(denominator);
            copy.setDenominatorY(denominator);
        }
        // Shifts the view instead of the designs, which stay unchanged: with their left edge at
        // 100 and x at 300, the centre moves by -200 and they appear 200 further right.
        copy.setHoopCentreX(copy.getHoopCentreX() + designs.left - x);
        copy.setHoopCentreY(copy.getHoopCentreY() + designs.top - y);
        // Straight onto the screen: a kept drawing is an opaque picture of the whole widget,
        // which would cover the hoop and the copies before it.
        m_design->draw(widget, copy, false, false, false);
        m_design->dropCachedDrawings();
    }

    UEPI::CRect stack;
    // The markers use the unscaled view, so the stack's rectangle takes its true size, with the
    // gap undivided. In the example for top above it is 1500 + 200 = 1700 high, from 950 to 2650.
    stack.left = (w - truncated(designs.width() * s)) / 2;
    stack.right = w - stack.left;
    stack.bottom = (h - truncated(k * designHeight * s + static_cast<double>(g) * (k - 1))) / 2;
    stack.top = h - stack.bottom;
    const PegColor colour(kPreviewMarkerColour, 0, 0);
    for (int position = 0; position < kPositionCount; ++position)
    {
        if (!isMarkerSet(position))
            continue;
        // Built from the whole stack's rectangle, so one set of arrows surrounds all copies
        // together.
        UEPI::CIteratorAccess<UEPI::IStitchIterator> stitches =
            createMarkerStitches(position, stack);
        bool first = true;
        int px = 0, py = 0;
        while (UEPI::IStitchCoord* node = stitches->next())
        {
            float fx = 0.0f, fy = 0.0f;
            node->getPosition(fx, fy);
            int nx = static_cast<int>(fx);
            int ny = static_cast<int>(fy);
            // Turns hoop units into pixels in place, so the points kept for the next line are
            // already in pixels.
            view.apply(nx, ny);
            // The first point only starts the line; each later one is joined to its predecessor.
            if (!first)
                screen->line(widget, px, py, nx, ny, colour, 1);
            first = false;
            px = nx;
            py = ny;
        }
    }
}

} // namespace UICEby
