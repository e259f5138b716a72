// The EEPROM parameter archive: load at first use, value access, and the write-back of the
// block and its backup file. See the header for the roles of the two copies and the locks.
#include "parameters/PARI/CParameterEEPromArchive.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/IParameterSet.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAI/IEepromDevice.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"
#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/ISerContext.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace PARI
{

namespace
{

std::atomic<CParameterEEPromArchive*> g_eepromArchive{nullptr};

// Guards only the first construction against two threads asking at once.
std::mutex& eepromArchiveCreationLock()
{
    static std::mutex* lock = new std::mutex();
    return *lock;
}

const char* const VALUES_NAME = "Values";

} // namespace

CParameterEEPromArchive::CValueStreamer::CValueStreamer(const char* name, IParameterSet& set)
    : SERI::ICollectionAttribute(name, set.size()), m_set(&set)
{
}

void CParameterEEPromArchive::CValueStreamer::write(SERI::IOutputStreamer& streamer)
{
    const std::vector<CParameterHandle> parameters = m_set->snapshot();
    int32_t written = 0;
    for (const CParameterHandle& parameter : parameters)
    {
        if (written >= getSize())
            break;
        m_currentId = parameter->getId();
        CVariantPtr value(parameter->getValue(TEMP, true));
        if (value.isNull())
            value = new CVariant();
        m_currentValue = value.get();
        SERI::ISerContext& context = streamer.getContext();
        SERI::CSimpleAttribute<int16_t> id("Id", &m_currentId, true);
        context.serialize(id);
        CVariant::CStreamer variant(m_currentValue);
        variant.serializeAttributes(context);
        streamer.releaseContext();
        m_currentValue = nullptr;
        ++written;
    }
}

void CParameterEEPromArchive::CValueStreamer::read(SERI::IInputStreamer& streamer)
{
    for (int32_t i = 0; i < getSize() && streamer.isOk() && streamer.getState() == 1; ++i)
    {
        SERI::ISerContext& context = streamer.getContext();
        SERI::CSimpleAttribute<int16_t> id("Id", &m_currentId, true);
        context.serialize(id);
        m_currentValue = nullptr;
        CVariant::CStreamer variant(m_currentValue);
        variant.serializeAttributes(context);
        streamer.releaseContext();
        CVariantPtr value(m_currentValue);
        m_currentValue = nullptr;
        if (!streamer.isOk() || streamer.getState() != 1)
            break;
        if (value.isNull())
        {
            if (variant.getStreamedType() != VT_EMPTY)
            {
                // A type code no variant has: the rest cannot be parsed.
                streamer.setState(3);
                break;
            }
            value = new CVariant();
        }
        // A value of another type than its key's (or of a key that does not exist) would break
        // the parameter's contract: such an element is dropped.
        if (!value->isEmpty() && value->getType() != CParameterKeyTable::getTypeById(m_currentId))
            continue;
        CParameterHandle parameter(new CParameter(m_currentId));
        parameter->setTempValue(value.get());
        m_set->addParameter(parameter);
    }
}

CParameterEEPromArchive* CParameterEEPromArchive::getInstance()
{
    CParameterEEPromArchive* archive = g_eepromArchive.load();
    if (archive != nullptr)
        return archive;
    std::lock_guard<std::mutex> guard(eepromArchiveCreationLock());
    archive = g_eepromArchive.load();
    if (archive == nullptr)
    {
        archive = new CParameterEEPromArchive();
        archive->load();
        g_eepromArchive.store(archive);
    }
    return archive;
}

void CParameterEEPromArchive::deleteInstance()
{
    std::lock_guard<std::mutex> guard(eepromArchiveCreationLock());
    delete g_eepromArchive.exchange(nullptr);
}

CParameterEEPromArchive::CParameterEEPromArchive()
    : m_dirty(false), m_backupFileName(BACKUP_FILE_NAME), m_values(new CRwParamSet())
{
}

CParameterEEPromArchive::~CParameterEEPromArchive()
{
    m_values->removeObserver(this);
    delete m_values;
}

void CParameterEEPromArchive::load()
{
    FSAI::IEepromDevice::CAcquire device;
    std::string block;
    bool backupTried = false;
    if (FSAI::IEepromDevice::hasInstance())
    {
        int newerCopy = EEPROM_IS_NEWER;
        if (device->readHeaderWord(NEWER_COPY_WORD, newerCopy) && newerCopy == BACKUP_IS_NEWER)
        {
            // The last block write failed after the backup file had taken the values.
            backupTried = true;
            if (readBackupFile(block))
                readBlock(block);
        }
        if (m_values->size() == 0 && device->readParamData(block))
            readBlock(block);
    }
    if (m_values->size() == 0 && !backupTried && readBackupFile(block))
        readBlock(block);

    // Keys that lost the EEPROM flag since the values were written are dropped.
    for (const CParameterHandle& parameter : m_values->snapshot())
    {
        if ((CParameterKeyTable::getFlagsById(parameter->getId()) &
             CParameterKeyTable::FLAG_EEPROM) == 0)
            m_values->removeParameter(parameter->getId());
    }
    m_dirty = false;
    m_values->addObserver(this);
}

bool CParameterEEPromArchive::readBlock(const std::string& block)
{
    m_values->clear();
    if (block.empty())
        return false;
    // An element cut short by the end of the block turns the reader not ok and is not taken.
    SERI::CBinaryBufferReader reader(block.data(), static_cast<int>(block.size()));
    SERI::CByteStream2Obj streamer(&reader, nullptr);
    CValueStreamer values(VALUES_NAME, *m_values);
    streamer.stream(values);
    return m_values->size() > 0;
}

bool CParameterEEPromArchive::readBackupFile(std::string& block)
{
    block.clear();
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    if (factory == nullptr)
        return false;
    std::unique_ptr<FSAI::IReader> reader(factory->createReader(false, m_backupFileName));
    if (!reader || !reader->isOk())
        return false;
    reader->seek(0, 2);
    const int size = reader->tell();
    reader->seek(0, 0);
    if (!reader->isOk() || size <= 0)
        return false;
    block.resize(static_cast<size_t>(size));
    // Reaching the end turns the reader not ok; the count tells whether all came.
    const int got = reader->read(block.data(), size);
    if (got != size)
    {
        block.clear();
        return false;
    }
    return true;
}

bool CParameterEEPromArchive::writeBackupFile(const std::string& block)
{
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    if (factory == nullptr)
        return false;
    // Replaced whole: a cut leaves the previous backup, never a torn one.
    std::unique_ptr<FSAI::IWriter> writer(factory->createReplacement(m_backupFileName, ""));
    if (!writer || !writer->isOk())
        return false;
    const int written = writer->write(block.data(), static_cast<int>(block.size()));
    return written == static_cast<int>(block.size()) && writer->close();
}

CVariantPtr CParameterEEPromArchive::readValue(int16_t id)
{
    CMutexGuard guard(m_lock);
    CVariantPtr result;
    if (id == DISPLAY_CONTRAST_ID || id == DISPLAY_BRIGHTNESS_ID)
    {
        FSAI::IEepromDevice::CAcquire device;
        int value = 0;
        if (FSAI::IEepromDevice::hasInstance() &&
            device->readHeaderWord(
                id == DISPLAY_CONTRAST_ID ? DISPLAY_CONTRAST_WORD : DISPLAY_BRIGHTNESS_WORD, value))
            result = new CVariant(static_cast<int32_t>(value));
    }
    if (result.isNull())
    {
        if (CParameter* parameter = m_values->findParameter(id))
            result = parameter->getValue(TEMP, true);
    }
    return result;
}

void CParameterEEPromArchive::writeValue(int16_t id, const CVariantPtr& value)
{
    CMutexGuard guard(m_lock);
    if (!value.isNull() && (id == DISPLAY_CONTRAST_ID || id == DISPLAY_BRIGHTNESS_ID))
    {
        FSAI::IEepromDevice::CAcquire device;
        if (FSAI::IEepromDevice::hasInstance())
        {
            CVariant asLong(value->getFloat(), VT_LONG);
            device->writeHeaderWord(id == DISPLAY_CONTRAST_ID ? DISPLAY_CONTRAST_WORD
                                                              : DISPLAY_BRIGHTNESS_WORD,
                                    asLong.getLong());
        }
        return;
    }
    CParameter* parameter = m_values->findParameter(id);
    if (parameter == nullptr)
    {
        parameter = new CParameter(id);
        m_values->addSharedParameter(CParameterHandle(parameter));
        m_dirty = true;
    }
    parameter->setTempValue(value.isNull() ? nullptr : CVariant::clone(value.get()));
}

void CParameterEEPromArchive::synchronizeEEProm()
{
    CMutexGuard guard(m_lock);
    if (!m_dirty)
        return;
    FSAI::IEepromDevice::CAcquire device;
    if (!FSAI::IEepromDevice::hasInstance())
        return;

    std::string block;
    {
        SERI::CBinaryBufferWriter writer(&block);
        SERI::CObj2ByteStream streamer(&writer, nullptr);
        CValueStreamer values(VALUES_NAME, *m_values);
        streamer.stream(values);
        streamer.flush();
    }
    // The backup file goes first and is marked newer until the block write has succeeded, so a
    // block write that fails (or is cut off) never lets the older block win at the next start.
    if (writeBackupFile(block))
        device->writeHeaderWord(NEWER_COPY_WORD, BACKUP_IS_NEWER);
    if (device->writeParamData(block))
    {
        m_dirty = false;
        device->writeHeaderWord(NEWER_COPY_WORD, EEPROM_IS_NEWER);
    }
}

bool CParameterEEPromArchive::isDirty()
{
    CMutexGuard guard(m_lock);
    return m_dirty;
}

void CParameterEEPromArchive::parameterChanged(CParameter* /*parameter*/)
{
    m_dirty = true;
}

} // namespace PARI
