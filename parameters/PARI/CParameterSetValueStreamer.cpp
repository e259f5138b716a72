#include "parameters/PARI/CParameterSetValueStreamer.h"

#include "parameters/PARI/CParameterEEPromArchive.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/PARIAssert.h"
#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"
#include "serialisation/SERI/SERIStreamErrors.h"

#include <string>

namespace PARI
{

CParameterSetValueStreamer::CParameterSetValueStreamer(const char* name, IParameterSet& set,
                                                       int layer)
    : SERI::ICollectionAttribute(name, set.countWithValue(layer)), m_layer(layer), m_set(&set)
{
}

void CParameterSetValueStreamer::setSet(IParameterSet* set)
{
    PARI_ASSERT(set != nullptr);
    m_set = set;
    setSize(set->countWithValue(m_layer));
}

void CParameterSetValueStreamer::streamElement(SERI::IStreamer& streamer)
{
    SERI::ISerContext& context = streamer.getContext();
    SERI::CSimpleAttribute<int16_t> id("Id", &m_currentId, true);
    context.serialize(id);
    CVariant::CStreamer variantStreamer(m_currentValue);
    SERI::CComplexAttribute value("Value", &variantStreamer);
    context.serialize(value);
    streamer.releaseContext();
}

void CParameterSetValueStreamer::write(SERI::IOutputStreamer& streamer)
{
    CParameterEEPromArchive* archive = CParameterEEPromArchive::getInstance();
    const int32_t count = getSize();
    int32_t met = 0;
    int32_t written = 0;
    bool archiveWritten = false;
    for (const CParameterHandle& parameter : m_set->snapshot())
    {
        if (met >= count)
        {
            break;
        }
        CVariant* value = parameter->getValue(m_layer, false);
        if (value == nullptr)
        {
            continue;
        }
        ++met;
        const int16_t id = parameter->getId();
        const int32_t flags = CParameterKeyTable::getFlagsById(id);
        if ((flags & (CParameterKeyTable::FLAG_SAVED | CParameterKeyTable::FLAG_EEPROM)) == 0)
        {
            continue;
        }
        m_currentId = id;
        m_currentValue = value;
        streamElement(streamer);
        ++written;
        if (m_layer == USER && (flags & CParameterKeyTable::FLAG_EEPROM) != 0 && archive != nullptr)
        {
            archive->writeValue(id, CVariantPtr(parameter->getValue(TEMP, true)));
            archiveWritten = true;
        }
    }
    // Fillers keep the announced count, so a reader never runs into the next attribute.
    for (; written < count; ++written)
    {
        CVariantPtr empty(new CVariant());
        m_currentId = -1;
        m_currentValue = empty.get();
        streamElement(streamer);
    }
    m_currentValue = nullptr;
    if (archiveWritten)
    {
        archive->synchronizeEEProm();
    }
}

void CParameterSetValueStreamer::read(SERI::IInputStreamer& streamer)
{
    for (int32_t i = 0; i < getSize() && streamer.isOk() && streamer.getState() == 1; ++i)
    {
        m_currentValue = nullptr;
        m_currentId = -1;
        streamElement(streamer);
        // The variant read comes with no reference of its own.
        CVariantPtr value(m_currentValue);
        m_currentValue = nullptr;
        if (!streamer.isOk() || streamer.getState() != 1)
        {
            break;
        }
        takeValue(streamer, value.get());
    }
    if (m_layer == USER && streamer.isOk() && streamer.getState() == 1)
    {
        takeArchiveValues();
    }
}

void CParameterSetValueStreamer::takeValue(SERI::IInputStreamer& streamer, CVariant* value)
{
    if (m_currentId == -1)
    {
        return;
    }
    CParameter* parameter = nullptr;
    if (m_layer != DEFAULT)
    {
        parameter = m_set->findParameter(m_currentId);
        if (parameter == nullptr)
        {
            return;
        }
    }
    const int32_t keyType = CParameterKeyTable::getTypeById(m_currentId);
    if (keyType == 0 || (value != nullptr && !value->isEmpty() && value->getType() != keyType))
    {
        const std::string text = std::string(getName()) + ": value of type " +
                                 std::to_string(value != nullptr ? value->getType() : 0) +
                                 " for key " + std::to_string(m_currentId) + " (" +
                                 CParameterKeyTable::getNameById(m_currentId) + ") of type " +
                                 std::to_string(keyType);
        streamer.setState(SERI::IStreamer::eBadFormat);
        SERI::reportFormatError(streamer.getCurrentPos(), text.c_str());
        return;
    }
    if (m_layer == DEFAULT)
    {
        m_set->addParameter(CParameterHandle(new CParameter(m_currentId, value)));
    }
    else if (m_layer == USER)
    {
        parameter->setUserValue(value);
    }
    else if (m_layer == TEMP)
    {
        parameter->setTempValue(value);
    }
}

void CParameterSetValueStreamer::takeArchiveValues()
{
    CParameterEEPromArchive* archive = CParameterEEPromArchive::getInstance();
    if (archive == nullptr)
    {
        return;
    }
    for (const CParameterHandle& parameter : m_set->snapshot())
    {
        const int16_t id = parameter->getId();
        if ((CParameterKeyTable::getFlagsById(id) & CParameterKeyTable::FLAG_EEPROM) == 0)
        {
            continue;
        }
        CVariantPtr stored = archive->readValue(id);
        // An archive entry without a value (or of another type than its key) keeps what was read.
        if (stored.isNull() || stored->isEmpty() ||
            stored->getType() != CParameterKeyTable::getTypeById(id))
        {
            continue;
        }
        parameter->setUserValue(CVariant::clone(stored.get()));
    }
}

} // namespace PARI
