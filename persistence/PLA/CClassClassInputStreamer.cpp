#include "persistence/PLA/CClassClassInputStreamer.h"

#include "persistence/PLA/CClassClass.h"
#include "serialisation/SERI/IReference.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PLA
{

CClassClassInputStreamer::CClassClassInputStreamer(BTI::ITypedReader* reader, CClassClass* entry)
    : SERI::CByteStream2Obj(reader, &m_references), m_entry(entry),
      m_eeprom(entry != nullptr && entry->getArchiveName() == CClassClass::EEPROM_ARCHIVE)
{
    TCSI_ASSERT(entry != nullptr);
}

void CClassClassInputStreamer::readComplexType(SERI::IComplexType& object)
{
    if (!m_eeprom)
    {
        SERI::CByteStream2Obj::readComplexType(object);
        return;
    }
    if (!checkReader(object.getName()))
        return;
    object.read(*this);
    checkReader(object.getName());
}

void CClassClassInputStreamer::streamReferences()
{
    for (SERI::IReference* reference : m_references)
    {
        // A reference to a class the catalog does not hold is a damaged store, not a crash.
        CClassClass* referenced = CClassClass::findClassInCatalog(reference->getName());
        if (referenced == nullptr)
        {
            setState(eBadFormat);
            SERI::reportFormatError(getCurrentPos(), reference->getName());
            return;
        }
        SERI::IComplexType* object = reference->createReferencedObject();
        if (object == nullptr || !referenced->readObject(reference->getReferencedId(), object))
        {
            delete object;
            setState(eReadWriteError);
            return;
        }
        reference->setReferencedObject(object);
    }
}

} // namespace PLA
