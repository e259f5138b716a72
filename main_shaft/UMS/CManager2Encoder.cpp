/*
 * Turns shaft edge crossings into window and trigger notifications, and converts between a
 * window's minimum time and its speed limit. resolve must succeed first, because it supplies the
 * manager, the length and the edges that the other methods use. The first subscriber attaches a
 * window to its edges and the last one to leave detaches it; in between, onEdge works out the new
 * state and notify passes it on. A changed minimum time is reported through m_minTimeCB, which can
 * then adjust the drive's speed. The CWindowCB methods at the end are the clients' way in, finding
 * windows by name.
 */
#include "main_shaft/UMS/CManager2Encoder.h"

#include "main_shaft/UMS/CWindowCB.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "main_shaft/UMS/UMSTraceZone.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace UMS
{

void CManager2Encoder::serializeAttributes(SERI::ISerContext& context)
{
    // The attributes are declared as 32-bit values, so they go through locals and are copied back;
    // this way the same code serves reading and writing.
    uint32_t start = static_cast<uint32_t>(m_start);
    uint32_t stop = static_cast<uint32_t>(m_stop);
    SERI::declare(context, "Start", start);
    SERI::declare(context, "Stop", stop);
    m_start = start;
    m_stop = stop;
}

void CTrigger2Encoder::serializeAttributes(SERI::ISerContext& context)
{
    uint32_t trigger = static_cast<uint32_t>(m_start);
    SERI::declare(context, "Trigger", trigger);
    // Start and stop are kept equal, which gives a trigger the length 1.
    m_start = trigger;
    m_stop = trigger;
}

bool CManager2Encoder::resolve(CWindowEncoderManager* manager, const std::string& name)
{
    m_manager = manager;
    m_name = name;
    const unsigned long n = manager->getEncoderSize();
    if (m_start >= n || m_stop >= n)
    {
        return false;
    }
    // Unrolls a range that wraps over 0. With 144 positions, 140..3 becomes 140..147, length 8;
    // 10..9 becomes 10..153, length 144, the full circle.
    const unsigned long stop = m_stop < m_start ? m_stop + n : m_stop;
    m_length = stop + 1 - m_start;
    return true;
}

bool CManager2Encoder::contains(unsigned long p) const
{
    if (m_start < m_stop)
    {
        return m_start <= p && p <= m_stop;
    }
    if (m_start == m_stop)
    {
        return p == m_start;
    }
    // Start lies after Stop, so the range wraps: 140..3 holds 140 and above as well as 3 and
    // below.
    return p >= m_start || p <= m_stop;
}

void CManager2Encoder::notify(bool inWindow, long direction)
{
    // A subscriber may unsubscribe in its callback: walk a copy.
    const std::vector<CWindowCB*> subscribers = m_subscribers;
    for (CWindowCB* cb : subscribers)
    {
        cb->onWindow(m_name, inWindow, direction, m_windowTime, m_receiverList);
    }
}

// --- CWindow2Encoder ---------------------------------------------------------------------------

bool CWindow2Encoder::resolve(CWindowEncoderManager* manager, const std::string& name)
{
    if (!CManager2Encoder::resolve(manager, name))
    {
        return false;
    }
    const unsigned long n = manager->getEncoderSize();
    // A full-circle window is never entered or left, so its edge pointers stay null.
    if (m_length < n)
    {
        m_entering = manager->getEdge(m_start);
        // The shaft leaves at the edge after Stop. The modulo brings it back to 0 when Stop is the
        // last position.
        m_leaving = manager->getEdge((m_stop + 1) % n);
    }
    return true;
}

unsigned long CWindow2Encoder::encoderSize() const
{
    return m_manager != nullptr ? m_manager->getEncoderSize() : 144UL;
}

// Gives the time in microseconds the shaft needs to cross the window. 12 of 144 positions at 100
// rpm: 12 * 6000000 / (100 * 144) = 5000, times 10 = 50000 us. Multiplying by 10 last keeps the
// product within 32 bits, at the price of steps of 10 us.
unsigned long CWindow2Encoder::speedToWindowTime(unsigned long speedRpm) const
{
    const uint32_t speed = static_cast<uint32_t>(speedRpm);
    if (speed == 0)
    {
        return kUnlimitedSpeed;
    }
    const uint32_t length = static_cast<uint32_t>(m_length);
    const uint32_t n = static_cast<uint32_t>(encoderSize());
    return ((length * 60U * 100000U) / (speed * n)) * 10U;
}

// The inverse of speedToWindowTime, rounded down to steps of 10 rpm. 12 of 144 positions with
// 52300 us give 72000000 / 7531200 = 9, so 90 rpm; with 600000 us the division gives 0 and so does
// the limit.
unsigned long CWindow2Encoder::computeMaxSpeed() const
{
    if (m_minTime >= 10 && m_active)
    {
        const uint32_t length = static_cast<uint32_t>(m_length);
        const uint32_t n = static_cast<uint32_t>(encoderSize());
        return ((length * 100000U * 60U) / (n * static_cast<uint32_t>(m_minTime))) * 10U;
    }
    return kUnlimitedSpeed;
}

void CWindow2Encoder::setMinTime(unsigned long us, bool useBrake)
{
    // Zero means "no minimum time" and gets no allowance; 50000 us becomes 52300.
    const unsigned long t = us != 0 ? us + kAllowanceUs : 0;
    m_useBrake = useBrake;
    // The time is taken over only while the window has subscribers, so subscribe before setting
    // it. The speed is computed before the callback, which reads it.
    if (m_active)
    {
        m_minTime = t;
        m_maxSpeed = computeMaxSpeed();
        if (m_minTimeCB != nullptr)
        {
            m_minTimeCB->onWindowTimeChanged(this);
        }
    }
}

void CWindow2Encoder::setMaxSpeed(unsigned long speedRpm, bool useBrake)
{
    // Takes off the allowance that setMinTime adds again: 100 rpm over 12 of 144 positions is
    // 50000 us, passed on as 47700 and stored as 50000.
    setMinTime(static_cast<uint32_t>(speedToWindowTime(speedRpm) - kAllowanceUs), useBrake);
}

void CWindow2Encoder::onEdge(unsigned long edge, bool forward)
{
    const unsigned long n = m_manager->getEncoderSize();
    // Edge e lies between positions e - 1 and e, so turning backward over it leads to e - 1. For
    // the window 10..20, edge 21 leads forward to 21, outside, and backward to 20, inside.
    if (!forward)
    {
        edge = edge == 0 ? n - 1 : edge - 1;
    }
    const bool old = m_inWindow;
    m_inWindow = contains(edge);
    // Crossing an edge should flip the state. The check is skipped for the first edge after
    // subscribing without synchronisation, when the old state was not known.
    if (m_seenEdge && old == m_inWindow && traceZone.isEnabled(TCSI::eError))
    {
        trace(TCSI::eError, "zweimal Inwindow! " + std::to_string(m_inWindow) + " " + m_name + " " +
                                std::to_string(edge) + " " + std::to_string(m_start) + " " +
                                std::to_string(m_stop));
    }
    m_seenEdge = true;
    const long direction = forward ? 1 : -1;
    m_windowTime = m_minTime == 0 ? 0 : speedToWindowTime(m_manager->getCommandedSpeed());
    notify(m_inWindow, direction);
    long position = 0;
    TCSI_ASSERT_TEXT(m_manager->getPosition(position), "shaft position not readable");
}

void CWindow2Encoder::subscribe(CWindowCB* cb, bool notifyNow)
{
    const long d = m_manager->getDirection();
    m_seenEdge = m_manager->isSynchronized();
    const unsigned long n = m_manager->getEncoderSize();
    if (m_subscribers.empty() && m_length < n)
    {
        m_entering->attachWindow(this, true);
        m_leaving->attachWindow(this, true);
        if (m_minTimeCB != nullptr)
        {
            m_minTimeCB->addWindow(this);
        }
    }
    m_active = true;
    bool report = false;
    long position = 0;
    // A full circle is inside whatever the position, so it can report even before the encoder is
    // synchronised.
    if (m_length == n)
    {
        m_inWindow = true;
        report = true;
    }
    else if (m_manager->isSynchronized() && m_manager->getPosition(position))
    {
        m_inWindow = contains(static_cast<unsigned long>(position));
        report = true;
    }
    // Duplicates are not filtered: a callback that subscribes twice must also unsubscribe twice.
    m_subscribers.push_back(cb);
    if (notifyNow && report)
    {
        notify(m_inWindow, d);
    }
}

void CWindow2Encoder::unsubscribe(CWindowCB* cb)
{
    auto it = std::find(m_subscribers.begin(), m_subscribers.end(), cb);
    if (it != m_subscribers.end())
    {
        m_subscribers.erase(it);
    }
    // m_active keeps the detaching to one time, even if unsubscribe is called again on an empty
    // window.
    if (m_subscribers.empty() && m_active)
    {
        m_active = false;
        if (m_entering != nullptr)
        {
            m_entering->attachWindow(this, false);
            m_leaving->attachWindow(this, false);
        }
        if (m_minTimeCB != nullptr)
        {
            m_minTimeCB->removeWindow(this);
        }
    }
}

// --- CTrigger2Encoder --------------------------------------------------------------------------

bool CTrigger2Encoder::resolve(CWindowEncoderManager* manager, const std::string& name)
{
    if (!CManager2Encoder::resolve(manager, name))
    {
        return false;
    }
    m_edge = manager->getEdge(m_start);
    m_inWindow = false;
    return true;
}

void CTrigger2Encoder::onEdge(unsigned long /*edge*/, bool forward)
{
    // A trigger reports true at each crossing, in either direction, while its own m_inWindow stays
    // false.
    notify(true, forward ? 1 : -1);
}

void CTrigger2Encoder::subscribe(CWindowCB* cb, bool notifyNow)
{
    const long d = m_manager->getDirection();
    if (m_subscribers.empty())
    {
        m_edge->attachWindow(this, true);
    }
    m_active = true;
    m_subscribers.push_back(cb);
    if (notifyNow)
    {
        // A trigger has no inside to report, so the immediate notification is always "not in
        // window".
        notify(false, d);
    }
}

void CTrigger2Encoder::unsubscribe(CWindowCB* cb)
{
    auto it = std::find(m_subscribers.begin(), m_subscribers.end(), cb);
    if (it != m_subscribers.end())
    {
        m_subscribers.erase(it);
    }
    if (m_subscribers.empty() && m_active)
    {
        m_active = false;
        m_edge->attachWindow(this, false);
    }
}

// --- CWindowCB ---------------------------------------------------------------------------------

CManager2Encoder* CWindowCB::registerWindow(const std::string& name, bool add, bool notifyNow,
                                            void* receiverList)
{
    TCSI_ASSERT(m_manager != nullptr);
    CManager2Encoder* window = m_manager->findWindow(name);
    if (add)
    {
        // Set before subscribing, so that an immediate notification already carries the list. The
        // window holds one list for all its subscribers; null leaves the present one in place.
        if (receiverList != nullptr)
        {
            window->setReceiverList(receiverList);
        }
        window->subscribe(this, notifyNow);
        return window;
    }
    window->unsubscribe(this);
    return nullptr;
}

void CWindowCB::setWindowMaxSpeed(const std::string& name, unsigned long speedRpm, bool useBrake)
{
    TCSI_ASSERT(m_manager != nullptr);
    m_manager->findWindow(name)->setMaxSpeed(speedRpm, useBrake);
}

void CWindowCB::setWindowMinTime(const std::string& name, unsigned long us, bool useBrake)
{
    TCSI_ASSERT(m_manager != nullptr);
    m_manager->findWindow(name)->setMinTime(us, useBrake);
}

} // namespace UMS
