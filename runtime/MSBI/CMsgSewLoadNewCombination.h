// Asks the sewing controller to load a combination from a storage catalog entry.
//
// A template over the catalog reader type, so that this package needs only its name; used
// as MSBI::CMsgSewLoadNewCombination.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"
#include "runtime/MSBI/CMsg.h"

#include <cstdint>

namespace MSBI
{

template <class Reader> class TMsgSewLoadNewCombination : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSewLoadNewCombination, 33)

public:
    explicit TMsgSewLoadNewCombination(const RcHandle<Reader>& reader) : m_reader(reader) {}

    RcHandle<Reader> getReader() const { return m_reader; }

private:
    RcHandle<Reader> m_reader;
};

} // namespace MSBI
