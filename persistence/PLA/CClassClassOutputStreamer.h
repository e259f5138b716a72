// The binary output streamer of stored records: the binary object format, without the class
// name, id and version for the "Eeprom" archive, and with referenced objects stored through
// their own catalog entries (along with the referring object only in exchange mode or when
// their class is not stored apart). On the storage handler's thread.
#pragma once

#include "serialisation/SERI/CObj2ByteStream.h"

#include <vector>

namespace PLA
{

class CClassClass;

class CClassClassOutputStreamer : public SERI::CObj2ByteStream
{
public:
    CClassClassOutputStreamer(BTI::ITypedWriter* writer, CClassClass* entry);

    void streamReferences() override;
    std::vector<SERI::IReference*>* getReferenceList() override { return &m_references; }
    void writeComplexType(SERI::IComplexType& object) override;

private:
    std::vector<SERI::IReference*> m_references;
    CClassClass* m_entry;
    bool m_eeprom;
};

} // namespace PLA
