/*
 * Decides whether a base name belongs to the machine by removing a copy ending and comparing the
 * rest, in any letter case, with fixed names and archive endings.
 */
#include "persistence/FSAI/CMachineFiles.h"

#include "persistence/FSAI/CTrustList.h"
#include "platform/win/WinFolderLock.h"

#include <strings.h>

namespace FSAI
{

namespace
{

bool machineFilesEndsWith(const std::string& name, const char* end)
{
    const std::string tail = end;
    return name.size() >= tail.size() &&
           ::strcasecmp(name.c_str() + name.size() - tail.size(), tail.c_str()) == 0;
}

} // namespace

bool CMachineFiles::isMachineName(const std::string& baseName)
{
    // Works on a copy, because the ending is cut off before the comparison: "eeprom.BAK" has 10
    // characters, loses 4 and matches "EEPROM" as "eeprom".
    std::string name = baseName;
    // What the machine calls the copies it makes of its files.
    for (const char* copy : {".bak", ".new", ".imported", ".damaged"})
        if (machineFilesEndsWith(name, copy))
        {
            name.resize(name.size() - std::string(copy).size());
            break;
        }
    for (const char* kept :
         {CTrustList::FILE_NAME, EEPROM_IMAGE, PARAMETER_BACKUP, WinFolderLock::FILE_NAME})
        if (::strcasecmp(name.c_str(), kept) == 0)
            return true;
    return machineFilesEndsWith(name, ".zip") || machineFilesEndsWith(name, ".oba");
}

} // namespace FSAI
