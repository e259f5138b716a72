// Coalesces the reports of one source: a reader that meets thousands of broken pieces of one
// file (the members of a script archive, say) says the first ones one by one and the rest in a
// single report, "startupscripts.zip: … and 1,950 more", so the exception manager, the bus and
// the user interface see a handful of reports instead of a flood, and every report is still
// counted.
//
// A coalescer takes the exceptions raised on its thread while one of its scopes is open there
// (EXMI::raiseException asks for it); the first `individually` go on to the exception manager
// as they are, the rest are counted and let go. flush() raises the one summary for those held
// back, with the id of the first of them and the highest severity among them; the destructor
// flushes. A coalescer is used on one thread at a time.
#pragma once

#include <cstdint>
#include <string>

namespace EXMI
{

class IException;

class CReportCoalescer
{
public:
    static constexpr uint32_t DefaultIndividually = 50;

    explicit CReportCoalescer(std::string source, uint32_t individually = DefaultIndividually);
    ~CReportCoalescer();
    CReportCoalescer(const CReportCoalescer&) = delete;
    CReportCoalescer& operator=(const CReportCoalescer&) = delete;

    // While it lives, the exceptions raised on the calling thread go to the coalescer.
    class CScope
    {
    public:
        explicit CScope(CReportCoalescer& coalescer);
        ~CScope();
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

    private:
        CReportCoalescer* m_outer;
    };

    // The coalescer whose scope is open on the calling thread, or null.
    static CReportCoalescer* current();

    // Takes the exception (count 0, as throwException does): raised at once while fewer than
    // `individually` were, otherwise counted and let go.
    void take(IException* exception);
    // Raises the summary of the held-back reports, if any, and starts counting them anew.
    void flush();

    const std::string& getSource() const { return m_source; }
    // Reports raised one by one, and held back since the last flush.
    uint32_t getRaisedCount() const { return m_raised; }
    uint32_t getHeldBackCount() const { return m_heldBack; }

    // "1,950": the count with a comma between thousands.
    static std::string groupThousands(uint64_t count);

private:
    std::string m_source;
    uint32_t m_individually;
    uint32_t m_raised = 0;
    uint32_t m_heldBack = 0;
    int m_firstHeldId = 0;
    int m_heldSeverity = 0;
};

} // namespace EXMI
