// The names of the files the machine keeps in its own folder, which nothing brought in from
// outside may take: the trust list, its archives ("*.zip": the script, bitmap and language
// archives), its object archives ("*.oba"), the EEPROM image, the parameter backup and the folder
// lock, also under the names the machine gives their other copies ("<name>.bak", "<name>.new",
// "<name>.imported", "<name>.damaged"). The configuration imports, named by the class catalog,
// are the persistence's to tell. Pure functions, any thread.
#pragma once

#include <string>

namespace FSAI
{

class CMachineFiles
{
public:
    // The emulated EEPROM's image.
    static constexpr const char* EEPROM_IMAGE = "EEPROM";
    // The copy of the parameter block of the EEPROM.
    static constexpr const char* PARAMETER_BACKUP = "ParamEEPromBackup.bin";

    // Whether a base name, in any letter case, is one of the names above.
    static bool isMachineName(const std::string& baseName);
};

} // namespace FSAI
