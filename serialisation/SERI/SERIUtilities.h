// Small string and file helpers of the serialisation package. Pure functions on the caller's
// thread.
#pragma once

#include <string>
#include <vector>

namespace SERI
{

// Copies source to destination in 4096-byte chunks through the file access factory, so machine
// names such as "PC_CARD\AppData\x.zip" work. The copy replaces the destination through the
// factory's replacement writer: only when every byte of the source arrived and is on the
// medium does it take the destination's place. A failed or short copy leaves an existing
// destination byte for byte and answers false (as does a missing factory).
bool copyFile(const std::string& source, const std::string& destination);

// Writes size bytes as the file name in the same way, true only once they are kept. With
// keepBackup the file it replaces stays as "<name>.bak" (an older backup goes). False, with
// name untouched, otherwise.
bool writeFileWhole(const std::string& name, const char* data, int size, bool keepBackup);

// Appends the pieces between occurrences of separator, then the rest when it is not empty;
// true when parts now holds more than one piece. Text without the separator (or an empty
// separator) appends nothing.
bool split(const std::string& text, const std::string& separator, std::vector<std::string>& parts);

// Whether part occurs in text, both taken in lower case; null texts contain nothing.
bool containsNoCase(const char* text, const char* part);

void toLower(std::string& text);
void toUpper(std::string& text);

// Files are imported from the external media folder "PC_CARD\AppData\" into local storage.
bool isImportFromExternalMedia();

} // namespace SERI
