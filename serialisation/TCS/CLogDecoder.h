// Turns the bytes of a binary log file back into readable entries: the one reading of trace
// records, shared by the log controller's read-back and the decoding tool for people.
//
// A file is a plain sequence of records (header, tagged values, end tag). Every value becomes
// text appended to its record's text without separators. A record torn by an abrupt end of the
// process is followed by the sync record of the next run, and a string of the torn record then
// swallows that sync record: such a string is cut just after the sync text and reading goes on
// behind the sync record's end tag, so the torn record costs only itself. A string whose length
// runs past the end of the file is searched for the sync text the same way. Reading never
// stops before the end except at a header that cannot be read completely. Any thread; the
// decoder keeps no state between files.
#pragma once

#include "serialisation/TCS/CLogEntry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TCS
{

class CLogDecoder
{
public:
    // The text that marks the start of every run's log.
    static constexpr const char* kSyncText = "+-*lOgSyNc*-+";
    static constexpr int kSyncTextLength = 13;

    // Finds the name of a zone or thread id; out is empty on entry.
    using NameLookup = std::function<void(std::string& out, uint32_t id)>;

    CLogDecoder(NameLookup zoneName, NameLookup threadName);

    // Appends the entries of one file's bytes.
    void decode(const char* data, int size, std::vector<CLogEntry>& out) const;

    // The reading of one float or double value ("%.3f" inside the float range).
    static std::string formatFloat(float value);
    static std::string formatDouble(double value);

private:
    NameLookup m_zoneName;
    NameLookup m_threadName;
};

} // namespace TCS
