/*
 * Keeps the process's zones in one list, picks the destination of each trace text and derives zone
 * ids from names. A zone joins the list on construction and leaves it on destruction, both under
 * the list mutex. getWriter tries the sink, then the controller's log, and ends with a writer that
 * discards.
 */
#include "serialisation/TCSI/CTraceZone.h"

#include "serialisation/TCSI/CNullWriter.h"
#include "serialisation/TCSI/CTraceWriter.h"
#include "serialisation/TCSI/ITraceController.h"

#include <algorithm>
#include <cstring>

namespace TCSI
{

CTraceZone::CTraceZone(const char* name, int level)
    : m_configuredLevel(level), m_name(name != nullptr ? name : ""), m_currentLevel(level)
{
    // The id is set before the lock is released, so whoever walks the list under the mutex never
    // meets this zone without its id.
    CMutexGuard guard(getZoneListMutex());
    zoneList().push_back(this);
    m_id = hashName(m_name);
}

CTraceZone::~CTraceZone()
{
    CMutexGuard guard(getZoneListMutex());
    auto& list = zoneList();
    const auto found = std::find(list.begin(), list.end(), this);
    if (found != list.end())
        list.erase(found);
    if (list.empty())
        list.shrink_to_fit();
}

void CTraceZone::getWriter(RcPtr<BTI::ITypedWriter>& out, int level, int channel) const
{
    // The acquire pairs with the release in setSink, so a sink found here is seen fully
    // constructed.
    if (ISink* registered = sink().load(std::memory_order_acquire))
    {
        registered->getWriter(out, *this, level, channel);
        // A sink that leaves out empty does not end the search: the controller's log is tried
        // next.
        if (!out.isNull())
            return;
    }
    // The running machine keeps its traces in the trace controller's binary log, one record
    // per text.
    if (ITraceController* controller = ITraceController::getInstance())
    {
        RcPtr<BTI::ITypedWriter> log;
        controller->getLogWriter(log);
        if (!log.isNull())
        {
            // The record stays open until the last reference to this writer goes, so a caller
            // should drop it once its text is complete.
            out = RcPtr<BTI::ITypedWriter>(
                new CTraceWriter(m_id, static_cast<char>(level), static_cast<char>(channel), log));
            return;
        }
    }
    // Callers can therefore write without testing for null.
    out = RcPtr<BTI::ITypedWriter>(new CNullWriter);
}

void CTraceZone::setSink(ISink* registered)
{
    sink().store(registered, std::memory_order_release);
}

std::atomic<CTraceZone::ISink*>& CTraceZone::sink()
{
    static std::atomic<ISink*> registered{nullptr};
    return registered;
}

const std::vector<CTraceZone*>& CTraceZone::getZoneList()
{
    return zoneList();
}

std::vector<CTraceZone*>& CTraceZone::zoneList()
{
    // Made by the first zone, hence destroyed after every static zone.
    static std::vector<CTraceZone*> list;
    return list;
}

CMutex& CTraceZone::getZoneListMutex()
{
    static CMutex mutex;
    return mutex;
}

uint32_t CTraceZone::hashName(const char* name)
{
    // A null name counts as length 0, so its pointer is never read.
    return hash(name, name != nullptr ? std::strlen(name) : 0, 1);
}

// Bob Jenkins' lookup2 (1996), byte by byte so that it is independent of the host's endianness.
uint32_t CTraceZone::hash(const void* data, std::size_t length, uint32_t initial)
{
    // The shifts and their order determine every id; changing one gives the same names different
    // ids.
    auto mix = [](uint32_t& a, uint32_t& b, uint32_t& c) {
        a -= b;
        a -= c;
        a ^= (c >> 13);
        b -= c;
        b -= a;
        b ^= (a << 8);
        c -= a;
        c -= b;
        c ^= (b >> 13);
        a -= b;
        a -= c;
        a ^= (c >> 12);
        b -= c;
        b -= a;
        b ^= (a << 16);
        c -= a;
        c -= b;
        c ^= (b >> 5);
        a -= b;
        a -= c;
        a ^= (c >> 3);
        b -= c;
        b -= a;
        b ^= (a << 10);
        c -= a;
        c -= b;
        c ^= (b >> 15);
    };
    const auto* k = static_cast<const unsigned char*>(data);
    // The first byte is the lowest: bytes 1, 2, 0, 0 give 0x201 on any host.
    auto word = [](const unsigned char* p) {
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
               (uint32_t(p[3]) << 24);
    };
    uint32_t a = 0x9e3779b9u;
    uint32_t b = 0x9e3779b9u;
    uint32_t c = initial;
    std::size_t len = length;
    while (len >= 12)
    {
        a += word(k);
        b += word(k + 4);
        c += word(k + 8);
        mix(a, b, c);
        k += 12;
        len -= 12;
    }
    // Adds the full length, not the remainder. It goes into the low byte of c, which is why the
    // tail bytes for c start at shift 8.
    c += static_cast<uint32_t>(length);
    // Each case falls into the next. A 17-byte name leaves 5 bytes after one block: k[4] goes into
    // b, and k[3] down to k[0] into a.
    switch (len)
    {
    case 11:
        c += uint32_t(k[10]) << 24;
        [[fallthrough]];
    case 10:
        c += uint32_t(k[9]) << 16;
        [[fallthrough]];
    case 9:
        c += uint32_t(k[8]) << 8;
        [[fallthrough]];
    case 8:
        b += uint32_t(k[7]) << 24;
        [[fallthrough]];
    case 7:
        b += uint32_t(k[6]) << 16;
        [[fallthrough]];
    case 6:
        b += uint32_t(k[5]) << 8;
        [[fallthrough]];
    case 5:
        b += k[4];
        [[fallthrough]];
    case 4:
        a += uint32_t(k[3]) << 24;
        [[fallthrough]];
    case 3:
        a += uint32_t(k[2]) << 16;
        [[fallthrough]];
    case 2:
        a += uint32_t(k[1]) << 8;
        [[fallthrough]];
    case 1:
        a += k[0];
        break;
    default:
        break;
    }
    // Runs even with no tail bytes, so that the length is mixed in for multiples of 12 too.
    mix(a, b, c);
    return c;
}

} // namespace TCSI
