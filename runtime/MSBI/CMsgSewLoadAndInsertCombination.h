// Asks the sewing controller to load a combination and insert it after a pattern.
//
// A template over the catalog reader type, so that this package needs only its name; used
// as MSBI::CMsgSewLoadAndInsertCombination.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"
#include "runtime/MSBI/CMsg.h"

#include <cstdint>

namespace MSBI
{

template <class Reader> class TMsgSewLoadAndInsertCombination : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSewLoadAndInsertCombination, 34)

public:
    TMsgSewLoadAndInsertCombination(const RcHandle<Reader>& reader, int32_t insertAfterIndex)
        : m_insertAfterIndex(insertAfterIndex), m_reader(reader)
    {
    }

    RcHandle<Reader> getReader() const { return m_reader; }
    int32_t getInsertAfterIndex() const { return m_insertAfterIndex; }

    BTI::ITypedWriter& describe(BTI::ITypedWriter& out) const override
    {
        return out.write("InsertAfterIndex: ").write(m_insertAfterIndex);
    }

private:
    int32_t m_insertAfterIndex;
    RcHandle<Reader> m_reader;
};

} // namespace MSBI
