// The serialisation layer's stream error reports in the running program: every format error
// and read/write error a streamer or the persistence layer reports (a damaged archive, a file
// refused as too large or too deep, a bad configuration file) becomes a data error
// (CTAV_DataError, severity error) thrown at the exception manager, which hands it to its
// handlers and posts it on the bus for the user interface. The text names the file being read
// on the reporting thread, where the byte is, and what was wrong. While the exception manager
// does not run yet the report is written to the error output at once and kept for the manager
// (EXMIEarlyExceptions), so no report goes nowhere. Installed by the start-up routine, once per
// process however often it runs (each start forgets what an earlier one kept); reports come
// from any thread.
#pragma once

#include <string>

namespace EXMI
{

void installStreamErrorReports();

// The text of a report: "<kind> in '<file>' at byte <position>: <name>", without the file
// part when none is being read and without the position when it is negative.
std::string streamErrorText(const char* kind, int position, const char* name,
                            const std::string& file);

} // namespace EXMI
