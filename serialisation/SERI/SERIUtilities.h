// Small string and file helpers of the serialisation package. Pure functions on the caller's
// thread.
#pragma once

#include <string>
#include <vector>

namespace SERI {

// Copies source to destination (created or emptied) in 4096-byte chunks through the file access
// factory, so machine names such as "PC_CARD\AppData\x.zip" work; true only when both files
// opened and every byte of the source was written (false without a factory).
bool copyFile(const std::string& source, const std::string& destination);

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
