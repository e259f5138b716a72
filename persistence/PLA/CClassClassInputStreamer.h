// The binary input streamer of stored records, the mirror of CClassClassOutputStreamer:
// referenced objects are read from the records of their own catalog entries. On the storage
// handler's thread.
#pragma once

#include "serialisation/SERI/CByteStream2Obj.h"

#include <vector>

namespace PLA
{

class CClassClass;

class CClassClassInputStreamer : public SERI::CByteStream2Obj
{
public:
    // entry must be given.
    CClassClassInputStreamer(BTI::ITypedReader* reader, CClassClass* entry);

    void streamReferences() override;
    std::vector<SERI::IReference*>* getReferenceList() override { return &m_references; }
    void readComplexType(SERI::IComplexType& object) override;

private:
    std::vector<SERI::IReference*> m_references;
    CClassClass* m_entry;
    bool m_eeprom;
};

} // namespace PLA
