// The operations of the combined design model that change which designs the hoop holds and
// where they lie: centring and choosing a hoop, loading designs and lettering fonts from a
// catalog entry, adding, duplicating and cloning with its placement rules, deleting after the
// user's confirmation, removing by name, clearing, combining equal colours, and the basting
// stitches around the designs or along the hoop. Window thread only.
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"

#include "embroidery/UEPI/CSimpleStitchIterator.h"
#include "embroidery/UEPI/ICombinedDesign.h"
#include "embroidery/UEPI/IDesignIterator.h"
#include "embroidery/UEPI/ILetteringData.h"
#include "embroidery/UEPI/IStitchCoord.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IThreadData.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "platform/peg/PegThing.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace UICEby
{

namespace
{

// Number handed to showMessageBox for the box that asks for lettering text; its answer comes back
// through the parameter passed along.
constexpr int kTextBox = 5;
constexpr int kThumbnailBox = 7;
constexpr int kDeleteThumbnailSide = 120;
constexpr int kLargeScreenDeleteThumbnailSide = 170;
// Hoop indices 0 to 4 are tried by autoSelectHoop, with index 4 as the fallback when none is large
// enough.
constexpr int kHoopCount = 5;
// Basting around the designs: how far outside them, how far apart, and how a point outside the
// hoop is searched towards its middle.
constexpr int kBastingMargin = 30;
constexpr int kBastingStep = 60;
constexpr int kBastingSearchStep = 20;
// Counts the points tested, not the steps after the first one: 101 tests at a step of 20 reach at
// most 2020 units from the starting height.
constexpr int kBastingSearchTests = 101;
constexpr int kBastingAlongHoopDistance = 60;

// A null on either side never matches, so unnamed designs are left alone and a null name removes
// nothing.
bool sameName(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// The only thread of a design of one stop layer, else null.
const char* onlyThreadName(UEPI::IDesign* design)
{
    UEPI::CIteratorAccess<UEPI::IStopLayerIterator> layers = design->createStopLayerIterator();
    if (layers.get() == nullptr || layers->getCount() != 1)
        return nullptr;
    UEPI::IStopLayer* layer = layers->next();
    return layer != nullptr ? layer->getThreadData()->getName() : nullptr;
}

void translate(UEPI::IDesign* design, int dx, int dy)
{
    UEPI::CTransformation t;
    t.translate(dx, dy);
    design->applyTransformation(t);
}

} // namespace

// Call this after the design has been moved, because the centre is taken afresh from where it lies
// now. The offsets are the distance from the hoop centre, so 0, 0 stands for a centred design. A
// design without a record is passed over.
void CUICEbyCombinedDesign::refreshRecord(UEPI::IDesign* design, int offsetX, int offsetY)
{
    if (CTransformationRecord* record = findTransformationRecord(design))
    {
        record->refreshCentre();
        record->setOffsetX(offsetX);
        record->setOffsetY(offsetY);
    }
}

// The combined design has a record of its own, looked up by the same pointer as a member design's.
// It has to follow whenever a member is added or moved.
void CUICEbyCombinedDesign::refreshWholeSetCentre()
{
    if (CTransformationRecord* record = findTransformationRecord(m_combinedDesign))
        record->refreshCentre();
}

// A null design means the whole set, which moves as one so that the designs keep their places
// relative to each other.
void CUICEbyCombinedDesign::centreInHoop(UEPI::IDesign* design)
{
    if (!m_hoopModel || !m_hoopModel->isHoopSelected() || m_combinedDesign == nullptr)
        return;
    UEPI::IDesign* moved = design != nullptr ? design : m_combinedDesign;
    UEPI::CRect rect;
    getDesignRect(rect, moved);
    int hx = 0, hy = 0;
    m_hoopModel->getHoopCentre(hx, hy);
    // Already centred: no transformation, no record changes and no notification.
    if (rect.centerX() == hx && rect.centerY() == hy)
        return;
    // With the hoop centre at x 500 and the rectangle's centre at 420, everything moves by 80.
    translate(moved, hx - rect.centerX(), hy - rect.centerY());
    if (moved == m_combinedDesign)
        for (const std::unique_ptr<CTransformationRecord>& record : m_transformationRecords)
            refreshRecord(record->getDesign(), 0, 0);
    else
        refreshRecord(moved, 0, 0);
    notifyDesignChanged(true);
}

void CUICEbyCombinedDesign::autoSelectHoop()
{
    if (!m_hoopModel)
        return;
    // An attached hoop wins whatever its size; the design is only centred in it, without a test
    // for fit.
    if (m_hoopModel->isHoopAttached())
    {
        m_hoopModel->setSelectedHoop(m_hoopModel->getAttachedHoop(), true);
        centreInHoop(nullptr);
        return;
    }
    UEPI::CRect rect;
    getDesignRect(rect, nullptr);
    int index = kHoopCount - 1;
    for (int i = 0; i < kHoopCount; ++i)
    {
        int width = 0, height = 0;
        m_hoopModel->getHoopSizeOfIndex(i, width, height);
        // The comparison is strict, so a design exactly as wide or as high as a hoop goes on to
        // the next index.
        if (rect.width() < width && rect.height() < height)
        {
            index = i;
            break;
        }
    }
    m_hoopModel->setSelectedHoop(index, true);
    centreInHoop(nullptr);
    // The value is reset before doesDesignFitIntoHoop is asked, since both the hoop and the
    // position have just changed.
    m_fitsInHoop = -1;
    // The first choice compares only width and height. If the centred design still does not fit,
    // one index further is taken, once, and not beyond index 4.
    if (!doesDesignFitIntoHoop() && index + 1 < kHoopCount)
    {
        m_hoopModel->setSelectedHoop(index + 1, true);
        centreInHoop(nullptr);
    }
}

UEPI::IDesign*
CUICEbyCombinedDesign::loadAndAddDesign(bool replace,
                                        const RcHandle<SDDI::CDeviceCatalogReader>& reader,
                                        const RcHandle<PCC::CCatalogEntry>& entry, int position)
{
    if (m_combinedDesign == nullptr)
        return nullptr;
    // A null entry yields a null parameter, which makes isFont false and leads to the plain design
    // path.
    const PARI::CParameterPtr font =
        entry.isNull() ? PARI::CParameterPtr() : entry->getProperty(PARI::EBY_IS_FONT_FILE);
    const bool isFont = PARI::CParameter::hasValue(font, PARI::TEMP, true) &&
                        !font->isUndefined(PARI::TEMP, true) &&
                        font->getValue(PARI::TEMP, true)->getBool();
    // Noted before loading so that the newcomers can be told apart afterwards. On a replace it
    // stays empty, because the old designs go and everything found later counts as new.
    const std::vector<UEPI::IDesign*> before =
        replace ? std::vector<UEPI::IDesign*>() : getDesigns();
    UEPI::IDesign* added = nullptr;
    if (!isFont)
    {
        if (replace)
            removeAllDesigns();
        added = m_combinedDesign->loadAndAddDesign(reader, entry, position);
    }
    else
    {
        PARI::CParameterHandle text(
            new PARI::CParameter(PARI::TAV_FEATURE_STRING_VALUE, new PARI::CVariant("")));
        // The text is asked for before anything is removed, so cancelling or confirming an empty
        // text leaves the present designs untouched even on a replace.
        if (UICUtil::IUIWinMsgBox::showMessageBox(kTextBox, "", text) !=
                UICUtil::IUIWinMsgBox::kConfirmed ||
            !PARI::CParameter::hasValue(text, PARI::TEMP, true) ||
            text->isUndefined(PARI::TEMP, true) ||
            text->getValue(PARI::TEMP, true)->getString().empty())
            return nullptr;
        const std::string letters = text->getValue(PARI::TEMP, true)->getString();
        if (replace)
            removeAllDesigns();
        added = m_combinedDesign->loadAndAddLetteringDesign(reader, entry, position);
        if (added != nullptr && added->getLetteringData() != nullptr)
            added->getLetteringData()->setText(letters);
    }
    if (added == nullptr)
        return nullptr;

    // The designs that came in: every design after a replace, else those not there before.
    std::vector<UEPI::IDesign*> arrived;
    for (UEPI::IDesign* design : getDesigns())
        if (std::find(before.begin(), before.end(), design) == before.end())
            arrived.push_back(design);
    // The new designs need their records before refreshRecord can find them below.
    refreshTransformationRecords();
    if (!arrived.empty() && m_hoopModel && m_hoopModel->isHoopSelected())
    {
        UEPI::CRect all;
        bool first = true;
        // One rectangle around all the newcomers is built first, and each is then moved by the
        // same distance. Centring them one by one would pile up the parts of a file that holds
        // several designs.
        for (UEPI::IDesign* design : arrived)
        {
            UEPI::CRect own;
            getDesignRect(own, design);
            // The first rectangle is copied rather than united, so that the initial content of the
            // empty one cannot stretch the result.
            if (first)
                all = own;
            else
                all.unite(own);
            first = false;
        }
        int hx = 0, hy = 0;
        m_hoopModel->getHoopCentre(hx, hy);
        for (UEPI::IDesign* design : arrived)
        {
            translate(design, hx - all.centerX(), hy - all.centerY());
            refreshRecord(design, 0, 0);
        }
    }
    refreshWholeSetCentre();
    setStopLayerMode(false);
    // An addition selects the last design in the list. A replace selects none by index, chooses a
    // hoop for the new content, which centres the whole set again, and goes to the first stitch of
    // stop layer 0.
    if (!replace)
        selectDesign(getDesignCount() - 1);
    else
    {
        selectDesign(-1);
        autoSelectHoop();
        setCurrentStitchIndex(getFirstStitchOfStopLayer(0));
    }
    updateModels();
    notifyDesignChanged(true);
    return added;
}

UEPI::IDesign*
CUICEbyCombinedDesign::addDesignFromIterator(UEPI::CIteratorAccess<UEPI::IStitchIterator> stitches,
                                             int position)
{
    if (m_combinedDesign == nullptr)
        return nullptr;
    UEPI::IDesign* added = m_combinedDesign->addDesignFromIterator(stitches, position);
    if (added != nullptr)
        refreshTransformationRecords();
    return added;
}

// The copy stays exactly on top of its original. Unlike cloneSelectedDesign, this neither moves or
// selects the copy nor sends a notification.
UEPI::IDesign* CUICEbyCombinedDesign::duplicateDesign(UEPI::IDesign* design)
{
    if (design == nullptr || m_combinedDesign == nullptr)
        return nullptr;
    UEPI::IDesign* copy = m_combinedDesign->duplicateDesign(design->getId(), 0);
    if (copy == nullptr)
        return nullptr;
    refreshTransformationRecords();
    refreshRecord(copy, 0, 0);
    refreshWholeSetCentre();
    updateModels();
    return copy;
}

// Places the copy beside the original, in a direction taken from its first and last stitch, and
// wraps to the opposite side of the hoop when that place lies outside.
void CUICEbyCombinedDesign::cloneSelectedDesign()
{
    if (!canCloneSelectedDesign())
        return;
    UEPI::IDesign* original = getSelectedDesign();
    UEPI::IDesign* copy = m_combinedDesign->duplicateDesign(original->getId(), 0);
    if (copy == nullptr)
        return;
    setStopLayerMode(false);
    selectDesign(getDesignCount() - 1);
    updateModels();
    refreshTransformationRecords();

    // The loop leaves the first stitch in fx, fy and the last in lx, ly. Without stitches all four
    // stay 0, which leads to the vertical branch below.
    float fx = 0, fy = 0, lx = 0, ly = 0;
    bool first = true;
    UEPI::CIteratorAccess<UEPI::IStitchIterator> nodes = copy->createStitchIterator();
    while (UEPI::IStitchCoord* node = nodes.get() != nullptr ? nodes->next() : nullptr)
    {
        if (first)
            node->getPosition(fx, fy);
        node->getPosition(lx, ly);
        first = false;
    }
    const int adx = static_cast<int>(std::abs(fx - lx));
    const int ady = static_cast<int>(std::abs(fy - ly));
    UEPI::CRect rect;
    getDesignRect(rect, copy);
    int dx = 0, dy = 0;
    // The longer of the two distances decides the axis; a tie goes to the vertical. A design 200
    // wide that starts at x 100 and ends at x 290, at nearly the same height, gets its copy 200 to
    // the right.
    if (adx > ady)
        dx = lx > fx ? rect.width() : -rect.width();
    else
        dy = ly <= fy ? rect.height() : -rect.height();
    if (m_hoopModel)
    {
        const UEPI::CRect moved(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
        int width = 0, height = 0;
        m_hoopModel->getHoopSize(width, height);
        // Leaving on the right puts the copy's left edge at 0; leaving on the left puts its right
        // edge at the hoop width. Both tests look at the first intended place, so for a copy that
        // sticks out on both sides the second one decides.
        if (moved.left > width || moved.right > width)
            dx = -rect.left;
        if (moved.left < 0 || moved.right < 0)
            dx = width - rect.right;
        // The same wrap for the height, where y grows upwards and bottom is the smaller value:
        // past the top the bottom edge goes to 0, and below 0 the top edge goes to the hoop
        // height.
        if (moved.bottom > height || moved.top > height)
            dy = -rect.bottom;
        if (moved.top < 0 || moved.bottom < 0)
            dy = height - rect.top;
    }
    // Wrapping can cancel the move. In a hoop 1000 wide, a design from 0 to 600 would reach 1200,
    // so dx becomes -0 and the copy would hide its original; it is shifted by 100 to the right and
    // 100 down instead.
    if (dx == 0 && dy == 0)
    {
        dx = 100;
        dy = -100;
    }
    translate(copy, dx, dy);
    // Measured after the move, as the record holds the distance from the hoop centre. Without a
    // hoop model the offsets stay 0.
    int offsetX = 0, offsetY = 0;
    if (m_hoopModel)
    {
        UEPI::CRect placed;
        getDesignRect(placed, copy);
        int hx = 0, hy = 0;
        m_hoopModel->getHoopCentre(hx, hy);
        offsetX = placed.centerX() - hx;
        offsetY = placed.centerY() - hy;
    }
    refreshRecord(copy, offsetX, offsetY);
    refreshWholeSetCentre();
    notifyDesignChanged(true);
}

void CUICEbyCombinedDesign::deleteSelectedDesign()
{
    if (!canDeleteSelectedDesign())
        return;
    UEPI::IDesign* design = getSelectedDesign();
    PegScreen* screen = PegThing::screen();
    // A missing screen counts as a small one.
    const int side = screen != nullptr && screen->width() > 320 ? kLargeScreenDeleteThumbnailSide
                                                                : kDeleteThumbnailSide;
    PARI::CParameterPtr thumbnail;
    createThumbnail(thumbnail, side, side, design, true);
    if (UICUtil::IUIWinMsgBox::showMessageBox(kThumbnailBox, nullptr, thumbnail) ==
        UICUtil::IUIWinMsgBox::kConfirmed)
        removeDesign(design);
}

void CUICEbyCombinedDesign::removeDesign(UEPI::IDesign* design)
{
    if (design == nullptr || m_combinedDesign == nullptr)
        return;
    m_combinedDesign->removeDesign(design->getId());
    // The pointer is only compared here, not followed, as the design has already left the combined
    // design.
    std::erase_if(m_transformationRecords, [&](const std::unique_ptr<CTransformationRecord>& r) {
        return r->getDesign() == design;
    });
    // The selection moves to the design before: 3 becomes 2, while 0 and negative values become 0.
    const int selection = std::max(m_selectedDesign - 1, 0);
    setStopLayerMode(false);
    selectDesign(selection);
    updateModels();
    notifyDesignChanged(true);
}

void CUICEbyCombinedDesign::removeDesignsNamed(const char* name)
{
    if (m_combinedDesign == nullptr)
        return;
    // Each removal ends the pass and takes a new list, because the one being walked still holds
    // the removed design. Two matches therefore take three passes, the last finding nothing.
    for (bool removed = true; removed;)
    {
        removed = false;
        // A design matches by its own name or, if it has a single stop layer, by the name of that
        // layer's thread.
        for (UEPI::IDesign* design : getDesigns())
            if (sameName(design->getName(), name) || sameName(onlyThreadName(design), name))
            {
                removeDesign(design);
                removed = true;
                break;
            }
    }
}

void CUICEbyCombinedDesign::removeBastingStitches()
{
    removeDesignsNamed(kBastingDesignName);
}

void CUICEbyCombinedDesign::removeAllDesigns()
{
    clearDesigns();
    notifyDesignChanged(true);
}

// Resets the state without telling anyone; removeAllDesigns adds the notification.
void CUICEbyCombinedDesign::clearDesigns()
{
    // The records point at designs, so they go before the designs do.
    m_transformationRecords.clear();
    if (m_combinedDesign != nullptr)
        m_combinedDesign->clear();
    m_selectedDesign = -2;
    m_currentStopLayer = -1;
    m_currentStitch = -1;
    m_fitsInHoop = -1;
    m_borderEndX = m_borderEndY = m_borderStartX = m_borderStartY = 0;
}

bool CUICEbyCombinedDesign::combineEqualColours()
{
    // When nothing was combined, records, selection and stitch position stay as they were.
    if (m_combinedDesign == nullptr || !m_combinedDesign->combineEqualColours())
        return false;
    // Combining changes the set of designs, so the old records are dropped and built anew below,
    // each with offsets of 0.
    m_transformationRecords.clear();
    m_selectedDesign = -1;
    m_currentStopLayer = -1;
    m_currentStitch = -1;
    m_fitsInHoop = -1;
    setStopLayerMode(false);
    selectDesign(-1);
    updateModels();
    refreshTransformationRecords();
    for (const std::unique_ptr<CTransformationRecord>& record : m_transformationRecords)
        refreshRecord(record->getDesign(), 0, 0);
    notifyDesignChanged(true);
    return true;
}

void CUICEbyCombinedDesign::addBastingStitches(bool alongHoop)
{
    if (m_combinedDesign == nullptr || !m_hoopModel)
        return;
    // The old basting goes first. Otherwise a second call would leave two sets, and the rectangle
    // measured for the new one would include the old stitches and grow by the margin each time.
    removeBastingStitches();
    UEPI::CIteratorAccess<UEPI::IStitchIterator> path;
    if (alongHoop)
        m_hoopModel->createBastingStitches(path, kBastingAlongHoopDistance);
    else
        path = bastingAroundDesigns();
    UEPI::IDesign* basting = m_combinedDesign->addDesignFromIterator(path, -1);
    if (basting != nullptr)
    {
        // removeBastingStitches finds the design by this name alone or by its thread's name, so it
        // must be set on every basting design.
        basting->setName(kBastingDesignName);
        refreshTransformationRecords();
    }
    updateLayerModels();
    notifyDesignChanged(true);
}

// Walks round the enlarged design rectangle: up the left side, along the top, down the right side
// and back along the bottom. Points outside the hoop are left out or, on the top and bottom edges,
// moved towards its middle.
UEPI::CIteratorAccess<UEPI::IStitchIterator> CUICEbyCombinedDesign::bastingAroundDesigns()
{
    auto* list = new UEPI::CSimpleStitchIterator();
    // The raw pointer is kept for adding points; path wraps the same object and is what the caller
    // receives.
    UEPI::CIteratorAccess<UEPI::IStitchIterator> path(list);
    UEPI::CRect r;
    getDesignRect(r, nullptr);
    int left = r.left - kBastingMargin;
    int right = r.right + kBastingMargin;
    const int bottom = r.bottom - kBastingMargin;
    const int top = r.top + kBastingMargin;
    int width = 0, height = 0;
    m_hoopModel->getHoopSize(width, height);
    const int middle = height / 2;
    // Only left and right are limited to the hoop, to 1 and width - 1. A design starting at x 20
    // gives -10 and then 1. Heights outside the hoop are dealt with point by point.
    if (left <= 0)
        left = 1;
    if (right >= width)
        right = width - 1;
    auto add = [&](int x, int y) {
        list->add(static_cast<float>(x), static_cast<float>(y), UEPI::eFunction_Design);
    };
    // The hoop model decides, rather than the plain width and height, so a point within the
    // rectangle can still be refused.
    auto inside = [&](int x, int y) { return m_hoopModel->isInHoop(x, y); };
    // Goes 20 units up and 10 back, so the thread is sewn over itself where the basting starts.
    auto tieIn = [&](int x, int y) {
        add(x, y);
        add(x, y + 10);
        add(x, y + 20);
        add(x, y + 10);
    };
    // Towards the hoop's middle from (x, y): the last point tested, and whether it lies inside.
    auto search = [&](int x, int y, int& found) {
        // Above the middle the search goes down, otherwise up: with the middle at 500, a point at
        // 930 tries 910, 890 and so on.
        const int step = y > middle ? -kBastingSearchStep : kBastingSearchStep;
        int yy = y + step;
        for (int test = 1; test < kBastingSearchTests && !inside(x, yy); ++test)
            yy += step;
        found = yy;
        return inside(x, yy);
    };

    // Ensures a single tie-in, at the first point of the left side that lies in the hoop, whether
    // that is the corner or one further up.
    bool started = false;
    if (inside(left, bottom))
    {
        add(left, bottom);
        tieIn(left, bottom);
        started = true;
    }
    int x = left;
    int y = bottom;
    do
    {
        // The last step may pass the top, and the top edge is then sewn at that height: from 100
        // to 250 the points are 160, 220 and 280.
        y += kBastingStep;
        if (inside(left, y))
        {
            add(left, y);
            if (!started)
                tieIn(left, y);
            started = true;
        }
    } while (y < top);
    do
    {
        x += kBastingStep;
        if (x >= width)
            x = width - 1;
        int found = 0;
        if (inside(x, y))
            add(x, y);
        else if (x <= right && search(x, y, found))
            add(x, found);
    } while (x < right);
    do
    {
        // Uses as many steps of 60 as the way up, so it ends exactly on the bottom height again.
        y -= kBastingStep;
        if (inside(x, y))
            add(x, y);
    } while (y > bottom);
    // Stays at -1 when the bottom edge yields no point, and then no closing stitch is added.
    int lastX = -1, lastY = -1;
    do
    {
        x -= kBastingStep;
        int found = 0;
        if (inside(x, y))
        {
            add(x, y);
            lastX = x;
            lastY = y;
        }
        else if (x >= left && search(x, y, found))
        {
            add(x, found);
            lastX = x;
            lastY = found;
        }
    } while (x > left);
    // The last point is added a second time to end the basting on the spot.
    if (lastX >= 0 && lastY >= 0)
        add(lastX, lastY);
    return path;
}

} // namespace UICEby
