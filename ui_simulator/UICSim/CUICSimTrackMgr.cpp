/*
 * Records emulator values as time-stamped samples and draws them as curves. The constructor makes
 * one track per table row; each track subscribes to its item and appends what it receives to a
 * singly linked list. A sample of a visible track sets the manager's dirty flag, the periodic
 * timer turns that flag into a notification, and painting comes back through the drawer to
 * drawTracks. Tracks and drawer are reference counted and can outlive the manager, so the
 * manager's destructor clears their back pointers.
 */
#include "ui_simulator/UICSim/CUICSimTrackMgr.h"

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/peg/PegDefaultFonts.h"
#include "platform/peg/PegThing.h"
#include "platform/peg/PegTrig.h"
#include "platform/win/WinRegistry.h"
#include "platform/win/WinTickCount.h"

#include <algorithm>
#include <cstdio>

namespace UICSim
{

namespace
{

struct STrackRow
{
    const char* label;
    const char* itemId;
    int red, green, blue;
    // Values drawn at the bottom and top of the plot. They must differ, because draw divides by
    // their difference. A rotary row needs -1 to 1, the range of the sine it is drawn as.
    double minimum, maximum;
    bool rotary;
};

// The tracks in the order of the manager's items.
const STrackRow kTrackTable[] = {
    {"Wheel", "Handwheel", 0, 0, 0, -1.0, 1.0, true},
    {"CNS", "CNSWheel", 210, 210, 0, -1.0, 1.0, false},
    {"TTA", "TTAMotorAxis", 255, 0, 255, -32.0 / 9.0, 101.0 / 12.0, false},
    {"NBC", "doNbcMagnet", 0, 128, 0, 0.0, 1.0, false},
    {"NPX", "NPXMotorAxis", 255, 0, 0, -25.0 / 96.0, 25.0 / 96.0, false},
    {"FFY", "FFYMotorAxis", 0, 0, 255, -0.3125, 0.3125, false},
    {"FFX", "FFXMotorAxis", 120, 200, 200, -25.0 / 96.0, 25.0 / 96.0, false},
    {"UFY", "UFYMotorAxis", 0, 120, 100, -25.0 / 48.0, 25.0 / 48.0, false},
    {"Brake", "doMainMotorBrake", 240, 130, 0, 0.0, 1.0, false},
    {"Speed", "MainDriveSpeed", 0, 110, 255, 0.0, 1300.0, false},
};

const char* const kVisibleValue = "Visible";

} // namespace

// ---- samples

CMemoryPool& CUICSimTrackMgr::CTrack::CHistory::getMemoryPool()
{
    // Never destroyed: samples may outlive every track only in a leak, never a dangling pool.
    static CMemoryPool* pool =
        new CMemoryPool(kHistoryPoolBlocks, sizeof(CHistory), "Simulation CTrack::CHistory");
    return *pool;
}

void* CUICSimTrackMgr::CTrack::CHistory::operator new(std::size_t size)
{
    // The pool's blocks are exactly one CHistory wide, so a larger derived object would not fit.
    TCSI_ASSERT(size == sizeof(CHistory));
    return getMemoryPool().allocate();
}

void CUICSimTrackMgr::CTrack::CHistory::operator delete(void* block)
{
    getMemoryPool().deallocate(block);
}

// ---- one track

CUICSimTrackMgr::CTrack::CTrack(const std::string& itemId, bool rotary,
                                const UIF::CUIFColor& colour, const std::string& label,
                                CUICSimTrackMgr* manager, double minimum, double maximum)
    : m_itemId(itemId), m_label(label), m_colour(colour), m_minimum(minimum), m_maximum(maximum),
      m_rotary(rotary), m_visible(rotary), m_manager(manager)
{
    // The registry is a convenience: a key that cannot be made or read leaves the default.
    WinRegistryKey key;
    (void)key.create(keyPath());
    uint8_t visible = m_rotary ? 1 : 0;
    uint32_t type = 0;
    uint32_t size = 1;
    // A value of another size does not fit the one-byte buffer and is refused whole.
    if (key.queryValue(kVisibleValue, type, &visible, size) == WinRegistryResult::Ok && size == 1)
        m_visible = visible != 0;
    key.close();
    setItemFilter(m_itemId);
    // Subscribing waits until the visibility is settled, because a received sample consults it to
    // decide whether a repaint is due.
    subscribe(m_itemId, true);
}

CUICSimTrackMgr::CTrack::~CTrack()
{
    subscribe(m_itemId, false);
    clearHistory();
}

std::string CUICSimTrackMgr::CTrack::keyPath() const
{
    // A path longer than 159 characters would be cut but still terminated. The label alone tells
    // the keys apart, so two tracks with equal labels would share one stored flag.
    char path[160];
    std::snprintf(path, sizeof path, kKeyFormat, m_label.c_str());
    return path;
}

void CUICSimTrackMgr::CTrack::addSample(double value, uint32_t time)
{
    auto* sample = new CHistory(value, time);
    if (m_newest != nullptr)
        m_newest->m_next = sample;
    else
        m_oldest = sample;
    m_newest = sample;
    ++m_sampleCount;
    while (m_sampleCount > kMaxSamples)
        dropOldest();
    // A hidden track records without asking for a repaint. The manager is null when something
    // still holds the track after the manager's destruction.
    if (m_visible && m_manager != nullptr)
        m_manager->requestRepaint();
}

// Unlinks and frees the head of the list. Callers make sure there is one.
void CUICSimTrackMgr::CTrack::dropOldest()
{
    CHistory* oldest = m_oldest;
    m_oldest = oldest->m_next;
    // The tail must be cleared along with the last sample, or the next addSample would link onto a
    // freed block.
    if (m_oldest == nullptr)
        m_newest = nullptr;
    delete oldest;
    --m_sampleCount;
}

void CUICSimTrackMgr::CTrack::clearHistory()
{
    while (m_oldest != nullptr)
        dropOldest();
}

bool CUICSimTrackMgr::CTrack::getSpan(uint32_t& first, uint32_t& last) const
{
    if (m_oldest == nullptr)
        return false;
    first = m_oldest->m_time;
    last = m_newest->m_time;
    return true;
}

void CUICSimTrackMgr::CTrack::setHistoryStart(uint32_t time)
{
    if (time == 0)
    {
        // Restart from the last value, at the present moment.
        if (m_newest == nullptr)
            return;
        // Copied out first, because clearHistory frees the sample that holds it.
        const double value = m_newest->m_value;
        clearHistory();
        auto* sample = new CHistory(value, WinTickCount::get());
        m_oldest = m_newest = sample;
        m_sampleCount = 1;
        return;
    }
    // The newest sample survives even when it is too old, so the track keeps its current value.
    // Stamps 1000, 3000 and 7000 with time 3500 leave only 7000.
    while (m_oldest != nullptr && m_oldest->m_time < time && m_sampleCount > 1)
        dropOldest();
    // A lone sample moves to the present. Left at its old stamp, a value that rarely changes would
    // pull the common start of all tracks far into the past.
    if (m_sampleCount == 1)
        m_oldest->m_time = WinTickCount::get();
}

void CUICSimTrackMgr::CTrack::setTrackVisible(bool visible)
{
    // Set before the registry is touched, so the switch takes effect even when storing fails. The
    // caller notifies the observers.
    m_visible = visible;
    WinRegistryKey key;
    (void)key.create(keyPath());
    const uint8_t byte = visible ? 1 : 0;
    (void)key.setValue(kVisibleValue, REG_DWORD, &byte, 1);
    key.close();
}

UIF::IUIFTextProvider* CUICSimTrackMgr::CTrack::getTextProvider()
{
    if (!m_labelText)
        m_labelText = new UIF::CUIFSimpleTextProvider(m_label.c_str(), false);
    return m_labelText.get();
}

void CUICSimTrackMgr::CTrack::receive(const PFEI::CMsgPFEItemValueChanged& message)
{
    addSample(message.getValue(), message.getTimeStamp());
}

void CUICSimTrackMgr::CTrack::receive(const PFEI::CMsgPFEItemInitialized& message)
{
    // Gives the curve a value before the first change arrives. A zero factor or another item's id
    // adds nothing.
    if (message.getFactor() != 0.0 && message.getItemId() == m_itemId)
        addSample(message.getValue(), WinTickCount::get());
}

void CUICSimTrackMgr::CTrack::draw(PegThing* thing, uint32_t start, uint32_t end, int index)
{
    const PegRect& r = thing->mReal;
    const int left = r.left + 8;
    const int top = r.top + 8;
    const int right = r.right - 60;
    const int bottom = r.bottom - 8;
    const int middle = (top + bottom) / 2;
    const uint32_t span = end - start;
    // Pixels per millisecond: a plot 400 pixels wide over 4000 ms gives 0.1, so a sample 1500 ms
    // after start lies 150 pixels in. A zero span, as with a single sample, gets scale 0 instead
    // of a division by zero.
    const double xs = span != 0 ? static_cast<double>(right - left) / span : 0.0;
    const double ys = (bottom - top) / (m_maximum - m_minimum);
    const uint16_t rgb = m_colour.getRGB565();
    const PegColor colour(rgb, rgb, 0);

    // The curve begins at the left edge at mid height, so a track without samples appears as a
    // flat line there.
    int prevX = left;
    int prevY = middle;
    const CHistory* previous = nullptr;
    for (const CHistory* sample = m_oldest; sample != nullptr; sample = sample->m_next)
    {
        const uint32_t t = sample->m_time;
        // Stamps are unsigned, so subtracting start from an earlier one would wrap to a huge
        // distance. Such a sample is not drawn and only sets the point the next line starts from.
        const double xo = t >= start ? (t - start) * xs : 0.0;
        int y = 0;
        if (m_rotary)
        {
            // A fraction of a turn, drawn as a sine: 0.5 at the top, 0 and 1 at the bottom.
            const int degrees = static_cast<int>((sample->m_value - 0.5) * 360 + 90);
            int32_t sine = 0;
            int32_t cosine = 0;
            pegLookupSinCos(degrees, sine, cosine);
            // The looked-up sine is scaled by 1024. With the range -1 to 1, ys is half the plot
            // height, so the curve fills the plot: 0.25 of a turn gives 0 degrees and lands in the
            // middle.
            y = static_cast<int>(middle - sine * ys / 1024);
        }
        else
        {
            y = static_cast<int>(bottom - (sample->m_value - m_minimum) * ys);
        }
        // Each further visible track sits one pixel lower, so equal curves do not cover each
        // other.
        y += index;
        const int x = std::clamp(left + static_cast<int>(xo), left, right);
        if (t >= start)
        {
            if (m_rotary && previous != nullptr && t - previous->m_time < kJoinMs)
            {
                if (x != prevX || y != prevY)
                    thing->drawLine(prevX, prevY, x, y, colour, 1);
            }
            else
            {
                // A step shows that the old value held until this sample came. For rotary tracks a
                // gap of 499 ms is still joined directly, 500 ms is not.
                thing->drawLine(prevX, prevY, x, prevY, colour, 1);
                thing->drawLine(x, prevY, x, y, colour, 1);
            }
        }
        prevX = x;
        prevY = y;
        previous = sample;
    }
    // The last value reaches beyond the plot area.
    thing->drawLine(prevX, prevY, r.right - 45, prevY, colour, 1);

    const PegFont& font = *pegBuiltinFont13();
    const int w = font.textWidth(m_label.c_str());
    const int h = font.textHeight();
    thing->drawText(
        PegPoint{static_cast<int16_t>(r.right - w - 4), static_cast<int16_t>(r.top + index * h)},
        m_label.c_str(), colour, font);
}

// ---- the drawer

void CUICSimTrackMgr::CDrawer::drawMissing(PegThing* thing)
{
    // The manager is null once it is gone while a widget still holds the drawer; nothing is
    // painted then.
    if (m_manager != nullptr && thing != nullptr)
        m_manager->drawTracks(thing);
}

// ---- the manager

CUICSimTrackMgr::CUICSimTrackMgr()
{
    CTrack::CHistory::getMemoryPool();
    for (const STrackRow& row : kTrackTable)
        addTrack(new CTrack(row.itemId, row.rotary, UIF::CUIFColor(row.red, row.green, row.blue),
                            row.label, this, row.minimum, row.maximum));
    // A refusal (every timer slot taken) is traced by the timer service; the tracks then sample
    // on and are drawn whenever the widget repaints for another reason.
    [[maybe_unused]] const bool started = startPeriodicTimer(kRepaintMs);
}

CUICSimTrackMgr::~CUICSimTrackMgr()
{
    // Stopped first, so that no expiry notifies while the tracks are being let go.
    stopTimer();
    // A list may hold a track, a widget the drawer, longer than the manager lives.
    if (m_drawer)
        m_drawer->m_manager = nullptr;
    m_drawer = nullptr;
    for (CTrack* track : m_tracks)
    {
        // Cleared before the release, which may delete the track.
        track->m_manager = nullptr;
        track->release();
    }
}

void CUICSimTrackMgr::addTrack(CTrack* track)
{
    // The vector holds plain pointers; this reference is the one the destructor releases.
    track->addRef();
    m_tracks.push_back(track);
}

CUICSimTrackMgr::CTrack* CUICSimTrackMgr::getTrack(int index) const
{
    return index >= 0 && index < getTrackCount() ? m_tracks[static_cast<std::size_t>(index)]
                                                 : nullptr;
}

UIF::IUIFBitmapProvider* CUICSimTrackMgr::getBitmapProvider()
{
    if (!m_drawer)
        m_drawer = new CDrawer(this);
    return m_drawer.get();
}

// The range test is a negated "inside" test, so NaN also yields null instead of reaching the
// integer conversion.
UIF::CUIFPresentationModel* CUICSimTrackMgr::getItem(float value)
{
    // Truncated towards zero: -0.5 is the first track.
    if (!(value > -1.0f && value < static_cast<float>(getTrackCount())))
        return nullptr;
    return getTrack(static_cast<int>(value));
}

void CUICSimTrackMgr::setValue(float value)
{
    if (value < 0.0f)
    {
        if (m_hold)
        {
            for (CTrack* track : m_tracks)
                track->setHistoryStart(0);
        }
        else
        {
            // The strict comparison with the span keeps the difference above zero. At exactly 4000
            // it would be 0, which the tracks take as a restart, and below that it would wrap.
            uint32_t start = 0;
            uint32_t end = 0;
            // Histories younger than the span keep everything.
            if (getTimeRange(start, end) && end > kHoldSpanMs)
                for (CTrack* track : m_tracks)
                    track->setHistoryStart(end - kHoldSpanMs);
        }
        // Toggled even when nothing was trimmed, so the next negative value restarts the
        // histories.
        m_hold = !m_hold;
    }
    else if (value < static_cast<float>(getTrackCount()))
    {
        CTrack* track = getTrack(static_cast<int>(value));
        track->setTrackVisible(!track->isTrackVisible());
    }
    notifyObservers();
}

bool CUICSimTrackMgr::getTimeRange(uint32_t& start, uint32_t& end) const
{
    bool found = false;
    for (const CTrack* track : m_tracks)
    {
        uint32_t first = 0;
        uint32_t last = 0;
        if (!track->getSpan(first, last))
            continue;
        // Until a track with samples is found, the caller's values are overwritten rather than
        // compared. Tracks spanning 1000 to 5000 and 3000 to 9000 give 1000 to 9000.
        if (!found || first < start)
            start = first;
        if (!found || last > end)
            end = last;
        found = true;
    }
    return found;
}

void CUICSimTrackMgr::setHistoryStart(uint32_t time)
{
    for (CTrack* track : m_tracks)
        track->setHistoryStart(time);
    notifyObservers();
}

void CUICSimTrackMgr::drawTracks(PegThing* thing)
{
    // Hidden tracks count towards the range too, so switching a track does not shift the time
    // axis.
    uint32_t start = 0;
    uint32_t end = 0;
    (void)getTimeRange(start, end);
    // Counts visible tracks only, so hidden ones leave no gap between the labels.
    int index = 0;
    for (CTrack* track : m_tracks)
        if (track->isTrackVisible())
            track->draw(thing, start, end, index++);
}

void CUICSimTrackMgr::receive(const MSGI::CMsgTimer&)
{
    if (!m_dirty)
        return;
    // The flag is cleared afterwards, so a repaint requested during the notification is cleared
    // with it.
    notifyObservers();
    m_dirty = false;
}

} // namespace UICSim
