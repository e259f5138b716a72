/*
 * Tracks the hoop the module reports as attached and the hoop that is selected, and answers size,
 * position, drawing and basting requests for the selected one. Status messages enter through
 * receive(), which settles free arm and variant first, then the attached hoop, then the selection
 * unless it was made by hand, and last the position. setSelectedHoop() loads the hoop data the
 * other methods read; without data, sizes come from a table and the drawing is reduced. Changes go
 * to the hoop callbacks and observers, move requests to the module bus. createThings() takes a
 * reference that terminate() gives back.
 */
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"

#include "embroidery/HGD/getHoopData.h"
#include "embroidery/UEPI/CSimpleStitchIterator.h"
#include "embroidery/UEPI/EStitchFunction.h"
#include "platform/peg/L16Screen.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegThing.h"
#include "runtime/MSBI/CMsgEbyDetectHoop.h"
#include "runtime/MSBI/CMsgEbyMoveHoopTo.h"
#include "runtime/MSBI/CMsgEbyMoveHoopToExchangePos.h"
#include "runtime/MSBI/IMsgBus.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/CHoopViewTransform.h"
#include "ui_embroidery/UICEby/IUIEbyHoopCB.h"
#include "ui_embroidery/UICEby/UICEbyModuleBus.h"
#include "ui_embroidery/UICEby/UICEbyTraceZone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace UICEby
{

namespace
{

// Set by the constructor, which allows one instance at a time; cleared by destroy() or the
// destructor, whichever comes first.
CUICEbyModelHoop* s_instance = nullptr;

// One row per hoop index 0 to 4.
struct SHoopIndex
{
    // Ids under which the hoop data is fetched, off and on the free arm. Only row 0 has two
    // different ids (13 and 14).
    int dataId;
    int freeArmDataId;
    // Used only when no hoop data can be fetched for the row; sizes from the data take precedence.
    int width;
    int height;
};
constexpr SHoopIndex s_hoopIndices[CUICEbyModelHoop::kHoopCount] = {
    {13, 14, 720, 500}, {5, 5, 1000, 1300},   {15, 15, 1450, 2550},
    {6, 6, 1500, 4000}, {10, 10, 2600, 4000},
};
// Added to a row's id for the variant of the hoop: row 1 has id 5, its variant 105.
constexpr int kVariantOffset = 100;

// What a hoop type of the module's status stands for.
struct SHoopType
{
    int32_t type;
    int index;
    bool freeArm;
    bool variant;
};
// Several types may share an index: 7, 9 and 11 all stand for hoop 3. Types from 105 up are the
// variants, with the same index as the type 100 lower.
constexpr SHoopType s_hoopTypes[] = {
    {2, CUICEbyModelHoop::kNoHoop, true, false},
    {5, 1, false, false},
    {7, 3, false, false},
    {9, 3, false, false},
    {11, 3, false, false},
    {10, 4, false, false},
    {13, 0, false, false},
    {14, 0, true, false},
    {15, 2, false, false},
    {105, 1, false, true},
    {107, 3, false, true},
    {109, 3, false, true},
    {111, 3, false, true},
    {110, 4, false, true},
    {113, 0, false, true},
    {114, 0, true, true},
    {115, 2, false, true},
};
// The small hoop on the free arm, which the module reports as no hoop.
constexpr int32_t kFreeArmHoopType = 2;

// An unlisted type comes back as no hoop, off the free arm and without variant. In receive() such
// a type therefore clears the attached hoop, while the selected hoop stays as it was.
SHoopType hoopTypeOf(int32_t type)
{
    for (const SHoopType& row : s_hoopTypes)
        if (row.type == type)
            return row;
    return {type, CUICEbyModelHoop::kNoHoop, false, false};
}

constexpr int kMovingStatusAtRest = 0;
constexpr int kMovingStatusMoving = 1;
constexpr int kMovingStatusNotAllowed = 2;

constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0000;
const uint16_t kRed = L16Screen::rgb565(255, 0, 0);
// Grid lines whose colour is lighter than this mean are drawn in the light grey below.
constexpr int kLightGridMean = 192;
constexpr uint16_t kLightGridColour = 0xC618;

// Doubles as the null check of the widget for the drawing methods that call it first.
PegScreen& screenFor(PegThing* widget)
{
    TCSI_ASSERT(widget != nullptr);
    PegScreen* screen = PegThing::screen();
    TCSI_ASSERT(screen != nullptr);
    return *screen;
}

// Clamps before narrowing, because a plain cast would wrap: 40000 becomes 32767 here, not -25536,
// so a point far off screen stays on its own side.
int16_t toPixel(int value)
{
    return static_cast<int16_t>(std::clamp<int>(value, std::numeric_limits<int16_t>::min(),
                                                std::numeric_limits<int16_t>::max()));
}

PegPoint toScreen(const CHoopViewTransform& transform, const HGD::CPoint& point)
{
    int x = point.getX();
    int y = point.getY();
    transform.apply(x, y);
    return {toPixel(x), toPixel(y)};
}

uint16_t colourOf(const HGD::CLineCollection& lines)
{
    return L16Screen::rgb565(lines.getRed(), lines.getGreen(), lines.getBlue());
}

void drawLines(PegThing* widget, const CHoopViewTransform& transform,
               const HGD::CLineCollection& lines, uint16_t colour)
{
    PegScreen& screen = screenFor(widget);
    for (const auto& line : lines.getLines())
    {
        HGD::CPoint start, end;
        line->getStartPoint(start);
        line->getEndPoint(end);
        const PegPoint a = toScreen(transform, start);
        const PegPoint b = toScreen(transform, end);
        screen.line(widget, a.x, a.y, b.x, b.y, PegColor(colour, 0, 0), 1);
    }
}

uint16_t gridColourOf(const HGD::CLineCollection& lines)
{
    // Plain mean of the three parts, rounded down: (255, 255, 60) gives 190 and keeps its colour,
    // (200, 200, 200) gives 200 and becomes the light grey.
    const int mean = (lines.getRed() + lines.getGreen() + lines.getBlue()) / 3;
    return mean < kLightGridMean ? colourOf(lines) : kLightGridColour;
}

// Brushes of the outline modes 0 to 4: a white area, the line in white, the outline set's
// colour or red, and the line's width.
enum ELineColour
{
    eLineWhite,
    eLineOutline,
    eLineRed
};
struct SOutlineBrush
{
    bool filled;
    ELineColour line;
    int width;
};
// The row number is the mode passed to drawOutline(), so the order must stay.
constexpr SOutlineBrush s_outlineBrushes[] = {
    {true, eLineWhite, 0},   {false, eLineOutline, 1}, {false, eLineRed, 3},
    {true, eLineOutline, 1}, {true, eLineRed, 3},
};

struct SPathPoint
{
    int x;
    int y;
};

// Appends the way from `from` (not included) to `to` in max(|dx|, |dy|) / 10 equal steps, about
// 10 units each; a way shorter than 10 appends `to` itself, unless it closes the path (then it
// adds nothing).
void appendStep(std::vector<SPathPoint>& path, SPathPoint from, SPathPoint to, bool closing)
{
    // The longer axis sets the number of steps. From (0, 0) to (95, 30) there are 9 steps,
    // starting with (10, 3) and (21, 6). Multiplying before dividing keeps the rounding error from
    // adding up, so the last step lands exactly on `to`.
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int steps = std::max(std::abs(dx), std::abs(dy)) / 10;
    if (steps < 1)
    {
        if (!closing)
            path.push_back(to);
        return;
    }
    for (int i = 1; i <= steps; ++i)
        path.push_back({from.x + i * dx / steps, from.y + i * dy / steps});
}

int distance(SPathPoint a, SPathPoint b)
{
    // The root is truncated: an offset of (20, 14) measures 24.4 and counts as 24, which is still
    // too near for a minimum of 25.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// The points of the path that become stitches: the first four with the third again (short
// securing stitches), then from each taken point the next at least minimumDistance away.
std::vector<SPathPoint> thin(const std::vector<SPathPoint>& path, int minimumDistance)
{
    std::vector<SPathPoint> taken;
    const size_t head = std::min<size_t>(path.size(), 4);
    taken.insert(taken.end(), path.begin(), path.begin() + static_cast<std::ptrdiff_t>(head));
    // A path of fewer than four points is returned as it is, without the securing repeat, since
    // the code below starts from the fourth point.
    if (head < 4)
        return taken;
    // Goes back to the third point after the fourth. The search below still continues from the
    // fourth, index 3.
    taken.push_back(path[2]);
    size_t current = 3;
    while (current + 1 < path.size())
    {
        // With points 10 apart on a straight line and a minimum of 25, index 3 is followed by 6
        // (30 away), then 9. A minimum of 0 or less takes every point.
        size_t next = current + 1;
        while (next < path.size() && distance(path[current], path[next]) < minimumDistance)
            ++next;
        if (next < path.size())
        {
            taken.push_back(path[next]);
            current = next;
        }
        else
        {
            // No later point is far enough from this one, so the search goes on from the next
            // point without taking it. Moving on by one also guarantees that the loop ends.
            ++current;
        }
    }
    return taken;
}

} // namespace

CUICEbyModelHoop::CModelFlag::CModelFlag(CUICEbyModelHoop* hoop, Flag flag)
    : m_hoop(hoop), m_flag(flag)
{
    TCSI_ASSERT(hoop != nullptr);
}

bool CUICEbyModelHoop::CModelFlag::isHighlighted()
{
    // The constructor refuses a null hoop, so the null test is for a model whose hoop pointer was
    // cleared later. It then reads as not highlighted.
    return m_hoop != nullptr && (m_hoop->*m_flag)();
}

CUICEbyModelHoop::CModelFreeArmAttached::CModelFreeArmAttached(CUICEbyModelHoop* hoop)
    : CModelFlag(hoop, &CUICEbyModelHoop::isFreeArmAttached)
{
}

CUICEbyModelHoop::CModelXSensorDetected::CModelXSensorDetected(CUICEbyModelHoop* hoop)
    : CModelFlag(hoop, &CUICEbyModelHoop::isXSensorOk)
{
}

CUICEbyModelHoop::CModelYSensorDetected::CModelYSensorDetected(CUICEbyModelHoop* hoop)
    : CModelFlag(hoop, &CUICEbyModelHoop::isYSensorOk)
{
}

CUICEbyModelHoop::CUICEbyModelHoop(OMThread* thread) : UICI::IUIReactiveAndMsgHandler(thread)
{
    TCSI_ASSERT(s_instance == nullptr);
    s_instance = this;
}

CUICEbyModelHoop::~CUICEbyModelHoop()
{
    if (s_instance == this)
        s_instance = nullptr;
}

CUICEbyModelHoop* CUICEbyModelHoop::getInstance()
{
    return s_instance;
}

// The test is written as a negation so that NaN, for which every comparison is false, is refused
// too. The fraction is cut towards zero: 2.9 selects hoop 2 and -0.5 selects hoop 0.
void CUICEbyModelHoop::setValue(float value)
{
    // A number far outside has no int to truncate to; anything else is checked as an index.
    if (!(std::fabs(value) < 1e9f))
    {
        char text[96];
        std::snprintf(text, sizeof text,
                      "Hoop selection: value %g refused, a hoop index is -1 to 4",
                      static_cast<double>(value));
        traceWarning(text);
        return;
    }
    setSelectedHoop(static_cast<int>(value), false);
}

void CUICEbyModelHoop::addHoopCB(IUIEbyHoopCB* callback)
{
    // Adding a callback twice has no effect, so it is told once per event and one removal is
    // enough.
    if (std::find(m_hoopCallbacks.begin(), m_hoopCallbacks.end(), callback) ==
        m_hoopCallbacks.end())
        m_hoopCallbacks.push_back(callback);
}

void CUICEbyModelHoop::removeHoopCB(IUIEbyHoopCB* callback)
{
    std::erase(m_hoopCallbacks, callback);
}

// A callback added while a round is running is not in the copy and is first told in the next
// round.
void CUICEbyModelHoop::callBack(void (IUIEbyHoopCB::*operation)())
{
    // Over a copy, and only those still listed: one told may remove another, which may then be
    // gone for good.
    const std::vector<IUIEbyHoopCB*> callbacks = m_hoopCallbacks;
    for (IUIEbyHoopCB* callback : callbacks)
        if (std::find(m_hoopCallbacks.begin(), m_hoopCallbacks.end(), callback) !=
            m_hoopCallbacks.end())
            (callback->*operation)();
}

// Null means no usable data, either because none was found or because its size is below 1 x 1.
// Callers take null as the sign to use the table or draw less, and may rely on a size of at least
// 1 otherwise.
HGD::CHoopPtr CUICEbyModelHoop::fetchHoopData(int hoopId)
{
    HGD::CHoopPtr data;
    HGD::getHoopData(data, hoopId);
    if (!data.isNull() && (data->getSize().getX() < 1 || data->getSize().getY() < 1))
    {
        traceWarning("Hoop data " + std::to_string(hoopId) + ": size " +
                     std::to_string(data->getSize().getX()) + " x " +
                     std::to_string(data->getSize().getY()) +
                     " not used, a hoop is at least 1 x 1");
        data.reset();
    }
    return data;
}

// The index is not checked here; callers must rule out kNoHoop first. Index 0 on the free arm
// gives 14, or 114 with the variant set and asked for. The result depends on the current free arm
// and variant flags, so these must be up to date before the call.
int CUICEbyModelHoop::hoopDataId(int index, bool withVariant) const
{
    const SHoopIndex& row = s_hoopIndices[index];
    const int id = m_freeArm ? row.freeArmDataId : row.dataId;
    return withVariant && m_variant ? id + kVariantOffset : id;
}

void CUICEbyModelHoop::getHoopSizeOfIndex(int index, int& width, int& height) const
{
    if (index == kNoHoop)
    {
        // No hoop counts as 1 x 1, which keeps the promise that a size is at least 1.
        width = height = 1;
        return;
    }
    TCSI_ASSERT(index >= 0 && index < kHoopCount);
    width = s_hoopIndices[index].width;
    height = s_hoopIndices[index].height;
    // The table size is only the starting value; data replaces it. The data is fetched without the
    // variant, so this size can differ from that of a selected variant hoop, which getHoopSize()
    // reads from the loaded data.
    const HGD::CHoopPtr data = fetchHoopData(hoopDataId(index, false));
    if (!data.isNull())
    {
        width = data->getSize().getX();
        height = data->getSize().getY();
    }
    TCSI_ASSERT(width >= 1 && height >= 1);
}

void CUICEbyModelHoop::getAttachedHoopSize(int& width, int& height) const
{
    getHoopSizeOfIndex(m_attachedHoop, width, height);
}

void CUICEbyModelHoop::getHoopSize(int& width, int& height) const
{
    if (m_hoopData.isNull())
        return getHoopSizeOfIndex(m_selectedHoop, width, height);
    width = m_hoopData->getSize().getX();
    height = m_hoopData->getSize().getY();
    TCSI_ASSERT(width >= 1 && height >= 1);
}

void CUICEbyModelHoop::getHoopCentre(int& x, int& y) const
{
    if (m_hoopData.isNull())
    {
        // x and y first receive width and height, then are halved: 720 x 500 gives (360, 250), and
        // no hoop gives (0, 0).
        getHoopSizeOfIndex(m_selectedHoop, x, y);
        x /= 2;
        y /= 2;
        return;
    }
    x = m_hoopData->getHoopCentre().getX();
    y = m_hoopData->getHoopCentre().getY();
}

bool CUICEbyModelHoop::isInHoop(int x, int y) const
{
    if (!m_hoopData.isNull())
        return m_hoopData->isInside(x, y);
    int width = 0, height = 0;
    getHoopSize(width, height);
    // The borders belong to the hoop. Without a selected hoop the size is 1 x 1, so only points
    // from (0, 0) to (1, 1) are inside.
    return x >= 0 && x <= width && y >= 0 && y <= height;
}

void CUICEbyModelHoop::getPosition(int& x, int& y) const
{
    x = m_positionX;
    y = m_positionY;
}

bool CUICEbyModelHoop::setPosition(int x, int y)
{
    // False means that nothing moved, either because the position is unchanged or because it lies
    // outside the selected hoop. Callbacks are told only of a real change.
    if ((x == m_positionX && y == m_positionY) || !isInHoop(x, y))
        return false;
    m_positionX = x;
    m_positionY = y;
    callBack(&IUIEbyHoopCB::onHoopPositionChanged);
    return true;
}

void CUICEbyModelHoop::storePosition()
{
    m_storedPositionX = m_positionX;
    m_storedPositionY = m_positionY;
}

void CUICEbyModelHoop::moveToStoredPosition(bool sendToModule)
{
    if (sendToModule)
        moveHoopTo(m_storedPositionX, m_storedPositionY);
    else
        setPosition(m_storedPositionX, m_storedPositionY);
}

void CUICEbyModelHoop::moveHoopTo(int x, int y)
{
    // The position is stored and told even when the selected hoop is not the attached one; only
    // the message to the module is held back then. A request for the present position sends
    // nothing.
    if (setPosition(x, y) && isSelectedHoopAttached())
        if (MSBI::IMsgBus* bus = getModuleBus())
            bus->sendMsg(new MSBI::CMsgEbyMoveHoopTo(x, y));
}

void CUICEbyModelHoop::moveHoopToExchangePosition()
{
    if (MSBI::IMsgBus* bus = getModuleBus())
        bus->sendMsg(new MSBI::CMsgEbyMoveHoopToExchangePos());
}

void CUICEbyModelHoop::detectHoop()
{
    // Drops the choice made by hand, so that the next status may select the attached hoop again.
    m_manualSelection = false;
    if (MSBI::IMsgBus* bus = getModuleBus())
        bus->sendMsg(new MSBI::CMsgEbyDetectHoop());
}

void CUICEbyModelHoop::setSelectedHoop(int index, bool force)
{
    if (index < kNoHoop || index >= kHoopCount)
    {
        traceWarning("Hoop selection: index " + std::to_string(index) +
                     " refused, a hoop index is -1 to 4");
        return;
    }
    // Having no hoop cannot be selected: when the hoop is taken off, the last selection stays.
    // `force` lets the same index through, because its data may differ after a change of free arm
    // or variant.
    if (index == kNoHoop || (index == m_selectedHoop && !force))
        return;
    // Choosing another hoop than the attached one counts as a choice by hand, and receive() then
    // leaves the selection alone until something resets the flag.
    if (index != m_attachedHoop)
        m_manualSelection = true;
    const HGD::CHoopPtr previous = m_hoopData;
    m_hoopData = fetchHoopData(hoopDataId(index, true));
    // For an unchanged index, listeners are told only if old and new data both exist and differ.
    // The new data is stored in either case.
    const bool otherData = !previous.isNull() && !m_hoopData.isNull() && !(previous == m_hoopData);
    if (index == m_selectedHoop && !otherData)
        return;
    // Index and data are both in place before anyone is told, so a callback that asks for the size
    // gets that of the new hoop.
    m_selectedHoop = index;
    callBack(&IUIEbyHoopCB::onSelectedHoopChanged);
    notifyObservers();
    // The user is to change the hoop.
    if (isHoopAttached() && m_selectedHoop != m_attachedHoop)
        moveHoopToExchangePosition();
}

void CUICEbyModelHoop::updateSensors(const EMMI::CMsgEMMEbyHoopStatus& message)
{
    if (message.getXSensorIsOk() != m_xSensorOk)
    {
        m_xSensorOk = message.getXSensorIsOk();
        // The models exist only after createThings(); a status that arrives earlier just stores
        // the value.
        if (m_xSensorModel)
            m_xSensorModel->notifyObservers();
    }
    if (message.getYSensorIsOk() != m_ySensorOk)
    {
        m_ySensorOk = message.getYSensorIsOk();
        if (m_ySensorModel)
            m_ySensorModel->notifyObservers();
    }
}

void CUICEbyModelHoop::receive(const EMMI::CMsgEMMEbyHoopStatus& message)
{
    const int32_t moving = message.getMovingStatus();
    // While the hoop moves, only the sensors are taken over; hoop type and position in the message
    // are ignored.
    if (moving == kMovingStatusMoving)
    {
        callBack(&IUIEbyHoopCB::onHoopMoving);
        updateSensors(message);
        return;
    }
    // A refused movement is told and then handled like a status at rest. Any other unknown status
    // is dropped whole, sensors included.
    if (moving == kMovingStatusNotAllowed)
        callBack(&IUIEbyHoopCB::onHoopMovingNotAllowed);
    else if (moving != kMovingStatusAtRest)
        return;
    callBack(&IUIEbyHoopCB::onHoopStatus);
    updateSensors(message);

    const SHoopType type = hoopTypeOf(message.getHoopType());
    bool changed = false;
    // Free arm and variant come before the selection below, as they decide which data id is
    // loaded. When type 5 becomes 105, the index stays 1, but `changed` forces a reload from id 5
    // to 105.
    if (type.freeArm != m_freeArm)
    {
        m_freeArm = type.freeArm;
        if (m_freeArmModel)
            m_freeArmModel->notifyObservers();
        changed = true;
    }
    if (type.variant != m_variant)
    {
        m_variant = type.variant;
        m_manualSelection = false;
        changed = true;
    }
    // Told with each status that gets this far, not only on a change, and before m_attachedHoop is
    // updated: a listener that asks for the attached hoop here still gets the previous one.
    callBack(type.index != kNoHoop ? &IUIEbyHoopCB::onHoopAttached
                                   : &IUIEbyHoopCB::onNoHoopAttached);
    if (type.index != m_attachedHoop)
    {
        if (m_attachedHoop == kNoHoop)
            changed = true;
        // A newly attached or removed hoop overrides an earlier choice by hand.
        m_manualSelection = false;
        m_attachedHoop = type.index;
        callBack(&IUIEbyHoopCB::onAttachedHoopChanged);
        notifyObservers();
    }
    if (m_selectedHoop == kNoHoop)
        m_manualSelection = false;
    if (!m_manualSelection)
    {
        // This type has no index of its own in the table, so hoop 0 is selected while the attached
        // hoop remains kNoHoop.
        if (message.getHoopType() == kFreeArmHoopType)
            setSelectedHoop(0, true);
        else
            setSelectedHoop(m_attachedHoop, changed);
    }
    // Comes last because setPosition() checks against the selected hoop, which may just have
    // changed. A position outside it is ignored.
    if (type.index != kNoHoop)
        setPosition(message.getPosInHoopX(), message.getPosInHoopY());
}

void CUICEbyModelHoop::drawCrossHair(PegThing* widget, const CHoopViewTransform& transform) const
{
    TCSI_ASSERT(widget != nullptr);
    if (m_hoopData.isNull())
        return;
    const HGD::CLineCollection& crossHair = m_hoopData->getCrossHair();
    drawLines(widget, transform, crossHair, colourOf(crossHair));
}

void CUICEbyModelHoop::drawGrid(PegThing* widget, const CHoopViewTransform& transform) const
{
    TCSI_ASSERT(widget != nullptr);
    if (m_hoopData.isNull())
        return;
    // Each set gets its own colour, so vertical and horizontal lines may differ.
    for (const HGD::CLineCollection* lines :
         {&m_hoopData->getGridVertical(), &m_hoopData->getGridHorizontal()})
        drawLines(widget, transform, *lines, gridColourOf(*lines));
}

void CUICEbyModelHoop::drawOutline(PegThing* widget, const CHoopViewTransform& transform,
                                   int mode) const
{
    PegScreen& screen = screenFor(widget);
    if (!isHoopSelected())
        return;
    if (m_hoopData.isNull())
    {
        int width = 0, height = 0;
        getHoopSize(width, height);
        // Without data the hoop is a white box with a black line, whatever the mode. The transform
        // may turn an axis round, so the corners are sorted again with min and max before the
        // rectangle is made.
        int left = 0, top = height, right = width, bottom = 0;
        transform.apply(left, top);
        transform.apply(right, bottom);
        screen.rectangle(widget,
                         PegRect(toPixel(std::min(left, right)), toPixel(std::min(top, bottom)),
                                 toPixel(std::max(left, right)), toPixel(std::max(top, bottom))),
                         PegColor(kBlack, kWhite, PegColor::Fill), 1);
        return;
    }
    if (mode < 0 || mode >= static_cast<int>(std::size(s_outlineBrushes)))
        return;
    const SOutlineBrush& brush = s_outlineBrushes[mode];
    const HGD::CLineCollection& outline = m_hoopData->getOutline();
    std::vector<PegPoint> points;
    points.reserve(outline.getLineCount());
    // Only the start point of each line is used as a corner, so the lines must follow one another
    // round the outline.
    for (const auto& line : outline.getLines())
    {
        HGD::CPoint start;
        line->getStartPoint(start);
        points.push_back(toScreen(transform, start));
    }
    const uint16_t lineColour = brush.line == eLineWhite     ? kWhite
                                : brush.line == eLineOutline ? colourOf(outline)
                                                             : kRed;
    screen.polygon(widget, points.data(), static_cast<int>(points.size()),
                   PegColor(lineColour, kWhite, brush.filled ? PegColor::Fill : 0), brush.width);
}

void CUICEbyModelHoop::drawPosition(PegThing* widget, const CHoopViewTransform& transform) const
{
    PegScreen& screen = screenFor(widget);
    if (!isHoopSelected())
        return;
    int px = m_positionX;
    int py = m_positionY;
    transform.apply(px, py);
    // Half the length of the cross's arms and the radius of its circle, in pixels; shorter for
    // hoop 3.
    const int s = m_selectedHoop == 3 ? 8 : 10;
    const PegColor white(kWhite, 0, 0);
    const PegColor black(kBlack, 0, 0);
    // White lines on both sides make the black cross stand out on dark ground. They must be drawn
    // first, or they would cut through the black lines near the centre.
    for (int offset : {-1, 1})
    {
        screen.line(widget, px + offset, py - s, px + offset, py + s, white, 1);
        screen.line(widget, px - s, py + offset, px + s, py + offset, white, 1);
    }
    screen.line(widget, px, py - s, px, py + s, black, 1);
    screen.line(widget, px - s, py, px + s, py, black, 1);
    screen.ellipse(widget,
                   PegRect(toPixel(px - s), toPixel(py - s), toPixel(px + s), toPixel(py + s)),
                   black, 1);
}

void CUICEbyModelHoop::createBastingStitches(UEPI::CIteratorAccess<UEPI::IStitchIterator>& stitches,
                                             int minimumDistance) const
{
    // Handed over before the checks, so that the caller gets an empty list rather than none when
    // there is no hoop or no data.
    auto* list = new UEPI::CSimpleStitchIterator();
    stitches = list;
    if (!isHoopSelected() || m_hoopData.isNull())
        return;
    constexpr int kInset = 20;
    int width = 0, height = 0;
    getHoopSize(width, height);
    std::vector<SPathPoint> path;
    bool first = true;
    SPathPoint previous{};
    for (const auto& line : m_hoopData->getOutline().getLines())
    {
        HGD::CPoint start;
        line->getStartPoint(start);
        // Moves each corner 20 units towards the middle on both axes. In a 1000 x 1300 hoop (1000,
        // 1300) becomes (980, 1280) and (0, 0) becomes (20, 20). Exactly on the middle, x goes
        // down (500 to 480) and y goes up (650 to 670).
        const SPathPoint inset{
            start.getX() >= width / 2 ? start.getX() - kInset : start.getX() + kInset,
            start.getY() > height / 2 ? start.getY() - kInset : start.getY() + kInset};
        if (first)
            path.push_back(inset);
        else
            appendStep(path, previous, inset, false);
        first = false;
        previous = inset;
    }
    if (path.empty())
        return;
    // Adds the way back to the first point. The point is passed by value, which matters because
    // the path grows, and may move in memory, during the call.
    appendStep(path, previous, path.front(), true);
    const std::vector<SPathPoint> taken = thin(path, minimumDistance);
    for (const SPathPoint& point : taken)
        list->add(static_cast<float>(point.x), static_cast<float>(point.y), UEPI::eFunction_Design);
    // Thinning may have dropped the end of the path, so the first point is stitched once more to
    // close the outline.
    list->add(static_cast<float>(taken.front().x), static_cast<float>(taken.front().y),
              UEPI::eFunction_Design);
}

bool CUICEbyModelHoop::createThings()
{
    // Pairs with the release() in terminate().
    addRef();
    m_freeArmModel = new CModelFreeArmAttached(this);
    m_xSensorModel = new CModelXSensorDetected(this);
    m_ySensorModel = new CModelYSensorDetected(this);
    return true;
}

bool CUICEbyModelHoop::setThread(OMThread* thread)
{
    // Both base classes must run on the same thread; if the first refuses it, the second keeps its
    // own.
    if (!UICI::IUIReactiveAndMsgHandler::setThread(thread))
        return false;
    MSGI::IMsgReceiverThread::setThread(thread);
    return true;
}

void CUICEbyModelHoop::terminate()
{
    release();
}

void CUICEbyModelHoop::activate(UICI::CUIConfirmationPtr)
{
    // Nothing to wait for: the handle goes on return.
}

void CUICEbyModelHoop::deactivate(UICI::CUIConfirmationPtr) {}

void CUICEbyModelHoop::destroy()
{
    // Others may still hold these models after the references here are dropped, so each is
    // detached from the hoop first.
    for (CModelFlag* flag : {static_cast<CModelFlag*>(m_freeArmModel.get()),
                             static_cast<CModelFlag*>(m_xSensorModel.get()),
                             static_cast<CModelFlag*>(m_ySensorModel.get())})
        if (flag != nullptr)
            flag->detach();
    m_freeArmModel = nullptr;
    m_xSensorModel = nullptr;
    m_ySensorModel = nullptr;
    if (s_instance == this)
        s_instance = nullptr;
    // An object without a thread is deleted on the spot, and no member may be touched afterwards,
    // hence the return.
    if (OMReactive::getThread() == nullptr)
    {
        delete this;
        return;
    }
    // The base class is named on purpose: an unqualified call would run this class's terminate()
    // and release a second time.
    UICI::IUIReactiveAndMsgHandler::terminate();
}

} // namespace UICEby
