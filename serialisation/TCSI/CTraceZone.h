// A named trace zone: the switch through which a component decides whether a diagnostic text is
// worth formatting, and through which it gets the writer for that text.
//
// Every zone of the process sits in one list (construction order) so that a trace controller
// can find zones by id and change their levels at run time. The list and its mutex are made on
// first use, so static zones of any translation unit may be constructed in any order; static
// construction runs on one thread. isEnabled reads the level without a lock: a reader sees the
// old or the new level, which is all a level change promises.
//
// A trace site:
//     if (zone.isEnabled(TCSI::eWarning)) {
//         RcPtr<BTI::ITypedWriter> w;
//         zone.getWriter(w, TCSI::eWarning, TCSI::eDefault);
//         w->write("speed ").write(speed);
//     }
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/TCSI/ETraceChannel.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TCSI
{

class CTraceZone
{
public:
    // name is not copied: it must outlive the zone (a literal, or text the owner keeps).
    CTraceZone(const char* name, int level);
    ~CTraceZone();
    CTraceZone(const CTraceZone&) = delete;
    CTraceZone& operator=(const CTraceZone&) = delete;

    // True when level is not Off and the current level is at least level.
    bool isEnabled(int level) const
    {
        return level != eOff && m_currentLevel.load(std::memory_order_relaxed) >= level;
    }

    // Sets out to a writer for one text: the registered sink's writer, else (as in the running
    // machine) a record of the trace controller's binary log, else one that discards
    // everything.
    void getWriter(RcPtr<BTI::ITypedWriter>& out, int level, int channel) const;

    // Where trace texts go when a test or a tool wants to read them. The sink is asked for a
    // writer per text, on the tracing thread, and answers for its own locking; it must stay
    // alive until it is unregistered (null) and no thread is still tracing through it.
    class ISink
    {
    public:
        virtual ~ISink() = default;
        // Leaving out empty discards the text.
        virtual void getWriter(RcPtr<BTI::ITypedWriter>& out, const CTraceZone& zone, int level,
                               int channel) = 0;
    };
    static void setSink(ISink* sink);

    uint32_t getId() const { return m_id; }
    const char* getName() const { return m_name; }
    int getLevel() const { return m_currentLevel.load(std::memory_order_relaxed); }
    int getConfiguredLevel() const { return m_configuredLevel; }
    void setLevel(int level) { m_currentLevel.store(level, std::memory_order_relaxed); }
    void resetLevel() { setLevel(m_configuredLevel); }

    // Whoever walks the list holds the mutex for the whole walk.
    static const std::vector<CTraceZone*>& getZoneList();
    static CMutex& getZoneListMutex();

    // The zone id of a name: the lookup2 hash of its bytes with the initial value 1.
    static uint32_t hashName(const char* name);
    static uint32_t hash(const void* data, std::size_t length, uint32_t initial);

private:
    static std::vector<CTraceZone*>& zoneList();
    static std::atomic<ISink*>& sink();

    int m_configuredLevel;
    uint32_t m_id = 0;
    const char* m_name;
    std::atomic<int> m_currentLevel;
};

} // namespace TCSI
