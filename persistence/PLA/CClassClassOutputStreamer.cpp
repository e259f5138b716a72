#include "persistence/PLA/CClassClassOutputStreamer.h"

#include "persistence/PLA/CClassClass.h"
#include "serialisation/SERI/IReference.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PLA
{

CClassClassOutputStreamer::CClassClassOutputStreamer(BTI::ITypedWriter* writer, CClassClass* entry)
    : SERI::CObj2ByteStream(writer, &m_references), m_entry(entry),
      m_eeprom(entry != nullptr && entry->getArchiveName() == CClassClass::EEPROM_ARCHIVE)
{
}

void CClassClassOutputStreamer::writeComplexType(SERI::IComplexType& object)
{
    if (!m_eeprom)
    {
        SERI::CObj2ByteStream::writeComplexType(object);
        return;
    }
    object.write(*this);
    checkWriter();
}

void CClassClassOutputStreamer::streamReferences()
{
    for (SERI::IReference* reference : m_references)
    {
        CClassClass* referenced = CClassClass::findClassInCatalog(reference->getName());
        if (referenced == nullptr)
        {
            setState(eReadWriteError);
            SERI::reportReadWriteError(getCurrentPos(), reference->getName());
            return;
        }
        const bool exchange = m_entry != nullptr && m_entry->getExchangeMode();
        if (!exchange && referenced->isStoredApart())
            continue;
        SERI::IComplexType* object = reference->getReferencedObject();
        if (object == nullptr)
            continue;
        const bool previous = referenced->getExchangeMode();
        referenced->setExchangeMode(exchange);
        const bool stored = referenced->storeObject(object);
        referenced->setExchangeMode(previous);
        if (!stored)
        {
            setState(eReadWriteError);
            return;
        }
        reference->setReferencedId(object->getObjectId());
    }
}

} // namespace PLA
