// The trace zone "PLA" of the persistence package and its reports of damaged stored data and of
// data that could not be stored. A damaged archive is outside input: it is reported here (and
// through the serialisation layer's format error hook) and then handled as missing data, never
// as a broken invariant. A store the medium refused (a full disk) goes through the read/write
// error hook, so the failure reaches someone besides the caller. Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace PLA
{

// Who (the file), where (the byte position) and what was wrong.
void reportDataError(const std::string& file, uint32_t position, const char* what);
// A file from outside that the machine did not take (a card's import it does not trust): the
// text names the file and why; reported like a damaged file, at error level.
void reportRefusedImport(const std::string& text);
// Stored data the machine lost and made again (from a kept import): raised as a data error at
// the exception manager (announced at once while there is none) and traced.
void reportLostData(const std::string& text);
// Who (the file), where (the byte position) and why the host refused (errno).
void reportWriteError(const std::string& file, uint32_t position, int error);
void reportWriteError(const std::string& file, uint32_t position, const std::string& why);
// Data error reports made so far in this run.
uint32_t getDataErrorCount();

} // namespace PLA
