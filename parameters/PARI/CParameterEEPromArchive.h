// The process-wide keeper of the user values that live in the machine's EEPROM: the keys whose
// flags carry 0x40 (calibration values, dealer and customer data, display settings ...).
//
// The values sit in a read-write parameter set, each in its TEMP layer, and are read once, at
// the first getInstance, from the EEPROM's parameter block or, failing that, from the backup
// file "ParamEEPromBackup.bin". synchronizeEEProm writes them back as one block plus the backup
// file when they changed. The EEPROM's header word 1 tells which of the two was written last:
// after a block write that failed, the backup file written beside it holds the newer values and
// is read first at the next start. The display contrast (74) and brightness (75) bypass the
// block and live in header words 2 and 3.
//
// Any thread: readValue, writeValue and synchronizeEEProm run under the archive's own lock,
// which is always taken before the EEPROM device's lock.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "persistence/FSAI/CMachineFiles.h"
#include "serialisation/SERI/ICollectionAttribute.h"

#include <cstdint>
#include <string>

namespace PARI
{

class CRwParamSet;
class IParameterSet;

class CParameterEEPromArchive : public CParameter::CParameterCB
{
public:
    static constexpr const char* BACKUP_FILE_NAME = FSAI::CMachineFiles::PARAMETER_BACKUP;
    static constexpr int16_t DISPLAY_CONTRAST_ID = 74;
    static constexpr int16_t DISPLAY_BRIGHTNESS_ID = 75;
    static constexpr int DISPLAY_CONTRAST_WORD = 2;
    static constexpr int DISPLAY_BRIGHTNESS_WORD = 3;
    // Header word telling which copy of the block was written last.
    static constexpr int NEWER_COPY_WORD = 1;
    static constexpr int32_t EEPROM_IS_NEWER = 0;
    static constexpr int32_t BACKUP_IS_NEWER = 1;

    // The collection "Values" of one parameter set: per parameter in ascending id the simple
    // attributes "Id" (int16), "VARIANT_TYPE" (uint16) and "VARIANT_VALUE" (the value in the
    // variant's own encoding, nothing for an empty value). Reading adds a parameter per element
    // to the set, the value in its TEMP layer; an element whose value does not have its key's
    // type is dropped. Other components reuse it for files of their own.
    class CValueStreamer : public SERI::ICollectionAttribute
    {
    public:
        CValueStreamer(const char* name, IParameterSet& set);
        void read(SERI::IInputStreamer& streamer) override;
        void write(SERI::IOutputStreamer& streamer) override;

    private:
        int16_t m_currentId = 0;
        IParameterSet* m_set;
        CVariant* m_currentValue = nullptr;
    };

    // The archive, made (and read) on the first call.
    static CParameterEEPromArchive* getInstance();
    // Ends the archive; nothing is written. The next getInstance reads afresh. For the
    // program's end and for tests.
    static void deleteInstance();

    ~CParameterEEPromArchive() override;
    CParameterEEPromArchive(const CParameterEEPromArchive&) = delete;
    CParameterEEPromArchive& operator=(const CParameterEEPromArchive&) = delete;

    // The stored value of the key, empty when the archive has none.
    CVariantPtr readValue(int16_t id);
    // Takes the value for the key (an empty pointer clears it); 74 and 75 go straight to their
    // header words and never make the archive dirty.
    void writeValue(int16_t id, const CVariantPtr& value);
    // Writes the block and the backup file when the values changed since the last block write.
    void synchronizeEEProm();

    // Whether values changed since the last successful block write.
    bool isDirty();

    void parameterChanged(CParameter* parameter) override;

private:
    CParameterEEPromArchive();

    void load();
    // Reads a block (from the EEPROM or the backup file) into the value set; true when it
    // yielded at least one parameter.
    bool readBlock(const std::string& block);
    bool readBackupFile(std::string& block);
    bool writeBackupFile(const std::string& block);

    CMutex m_lock;
    bool m_dirty;
    std::string m_backupFileName;
    CRwParamSet* m_values;
};

} // namespace PARI
