// The import of a ZIP archive from external media: before a container given by a bare file name
// opens, a copy of the archive in the memory-card folder "PC_CARD\AppData\" replaces the
// machine's own archive. A memory card is outside input and scripts run with the machine's
// rights, so only the script archives may come in this way, and only archives the machine
// trusts: the SHA-256 of the copy must be listed in "trusted-imports.txt" in the machine's own
// folder (one lower-case hex digest per line, "#" comments; never read from the card). A copy
// replaces the archive only when it differs from it, has been checked whole (every member
// decodes and matches its CRC-32) in a temporary file beside it and is trusted. The temporary
// file then takes the archive's name by renaming; the archive it replaces is kept as
// "<name>.bak" (the previous backup goes), so a failed or unwanted import can be undone by hand.
// Runs on the thread that opens the container, under the container's lock.
#pragma once

#include <string>

namespace PLA
{

class CZIPImport
{
public:
    // The trust list, in the current folder (the machine's data folder).
    static constexpr const char* TRUST_LIST_NAME = "trusted-imports.txt";

    // Whether an archive of that name may be imported: the script archives, letter case ignored.
    static bool isImportable(const std::string& archiveName);

    // Imports the archive when it is importable and a different, trusted copy is on the card;
    // answers false with an error text (naming the card's archive and, for one that is not
    // trusted, its digest) when a copy was there but could not or may not be taken (the
    // archive is then left as it was), true otherwise.
    static bool importArchive(const std::string& archiveName, std::string& error);

    // The names of the copy on the card, the temporary file and the kept previous archive.
    static std::string sourceName(const std::string& archiveName);
    static std::string temporaryName(const std::string& archiveName);
    static std::string backupName(const std::string& archiveName);
};

} // namespace PLA
