// The import of a ZIP archive from external media: before a container given by a bare file name
// opens, a copy of the archive in the memory-card folder "PC_CARD\AppData\" replaces the
// machine's own archive. A memory card is outside input and scripts run with the machine's
// rights, so only the script archives and the user interface's picture, wallpaper and language
// archives (whose help pages carry script links) may come in this way, and only archives the
// machine trusts: the SHA-256 of the card's archive, taken over its bytes as stored before
// anything in it is decoded, must be listed in the machine's trust list (FSAI::CTrustList; never
// read from the card). An archive that is not trusted is refused at once. A trusted one replaces
// the archive only when it differs from it and its copy in a temporary file beside it has the
// trusted digest and has been checked whole (every member decodes and matches its CRC-32).
// The temporary file then takes the archive's name by renaming; the archive it replaces is kept as
// "<name>.bak" (the previous backup goes), so a failed or unwanted import can be undone by hand.
// Runs on the thread that opens the container, under the container's lock.
#pragma once

#include "persistence/FSAI/CTrustList.h"
#include "persistence/FSAI/IAbstractFactory.h"

#include <string>

namespace PLA
{

class CZIPImport
{
public:
    // The trust list, in the current folder (the machine's data folder).
    static constexpr const char* TRUST_LIST_NAME = FSAI::CTrustList::FILE_NAME;

    // Whether an archive of that name may be imported, letter case ignored: the script archives,
    // the user interface's "ui_graphics.zip" and "ui_wallpapers.zip", and its language archives
    // "ui_language_<name>.zip" (help pages carry script links, so they come in only trusted too).
    static bool isImportable(const std::string& archiveName);

    // Imports the archive when it is importable and a different, trusted copy is on the card;
    // answers false with an error text (naming the card's archive and, for one that is not
    // trusted, its digest) when a copy was there but could not or may not be taken (the
    // archive is then left as it was), true otherwise.
    static bool importArchive(const std::string& archiveName, std::string& error);

    // Whether the archive is whole: its table reads and every member decodes and matches its
    // CRC-32; false with the error (naming shownName) otherwise. Read through factory.
    static bool checkWhole(FSAI::IAbstractFactory& factory, const std::string& name,
                           const std::string& shownName, std::string& error);

    // The names of the copy on the card, the temporary file and the kept previous archive.
    static std::string sourceName(const std::string& archiveName);
    static std::string temporaryName(const std::string& archiveName);
    static std::string backupName(const std::string& archiveName);
};

} // namespace PLA
