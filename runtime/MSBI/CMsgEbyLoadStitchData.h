// Asks the embroidery user interface to load the stitch data of a catalog entry.
//
// A template over the catalog reader and entry types, so that this package needs only their
// names; used as MSBI::CMsgEbyLoadStitchData.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"
#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

template <class Reader, class Entry> class TMsgEbyLoadStitchData : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEbyLoadStitchData, 11)

public:
    TMsgEbyLoadStitchData(const RcHandle<Reader>& reader, const RcHandle<Entry>& entry)
        : m_entry(entry), m_reader(reader)
    {
    }

    RcHandle<Entry> getEntry() const { return m_entry; }
    RcHandle<Reader> getReader() const { return m_reader; }

private:
    RcHandle<Entry> m_entry;
    RcHandle<Reader> m_reader;
};

} // namespace MSBI
