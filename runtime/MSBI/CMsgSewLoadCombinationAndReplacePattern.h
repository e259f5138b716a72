// Asks the sewing controller to load a combination in place of one pattern.
//
// A template over the catalog reader type, so that this package needs only its name; used
// as MSBI::CMsgSewLoadCombinationAndReplacePattern.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"
#include "runtime/MSBI/CMsg.h"

#include <cstdint>

namespace MSBI
{

template <class Reader> class TMsgSewLoadCombinationAndReplacePattern : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSewLoadCombinationAndReplacePattern, 35)

public:
    TMsgSewLoadCombinationAndReplacePattern(const RcHandle<Reader>& reader, int32_t replaceIndex)
        : m_reader(reader), m_replaceIndex(replaceIndex)
    {
    }

    RcHandle<Reader> getReader() const { return m_reader; }
    int32_t getReplaceIndex() const { return m_replaceIndex; }

    BTI::ITypedWriter& describe(BTI::ITypedWriter& out) const override
    {
        return out.write("ReplaceIndex: ").write(m_replaceIndex);
    }

private:
    RcHandle<Reader> m_reader;
    int32_t m_replaceIndex;
};

} // namespace MSBI
